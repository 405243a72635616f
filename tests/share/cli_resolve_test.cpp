// mirevo-cli resolve as a user meets it: a process talking to the loopback
// stand-in of the service, with the cookie file in its own cache folder.
#include <gtest/gtest.h>

#include "service_stand_in.h"
#include "share/cookie_file.h"
#include "support/closed_port.h"
#include "support/program_locale.h"
#include "support/run_program.h"

namespace mirevo {
namespace {

// Each test gets its own service and cache folder. The code under test runs in another process, so
// SetUp steers it through environment variables, which must be set before resolve() starts the
// program.
class CliResolve : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CACHE_HOME", folder_.path().c_str(), 1);
    setenv("MIREVO_WEB_ROOT", service_.root().c_str(), 1);
    // The window's messages in the language they are written in.
    setenv("LC_ALL", "C.UTF-8", 1);
    // LANGUAGE outranks LC_ALL when the message language is chosen, so a value from the
    // developer's shell could change the texts compared below.
    unsetenv("LANGUAGE");
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    unsetenv("MIREVO_WEB_ROOT");
    unsetenv("LC_ALL");
  }

  static testing::ProgramOutcome resolve(const std::string& address) {
    return testing::run_program({MIREVO_CLI_PATH, "resolve", address});
  }

  testing::ServiceStandIn service_;
  testing::TempFolder folder_{"mirevo-cli-resolve"};
};

TEST_F(CliResolve, PrintsTheFileFactsAndTheMirrorsWithTheSavedCookies) {
  // The path must match the one the program derives from XDG_CACHE_HOME: that folder, then
  // mirevo/Cookie.ini.
  ASSERT_TRUE(write_cookie_file(folder_ / "mirevo" / "Cookie.ini", "sid=good"));
  service_.query_needs_login = true;  // the saved login goes with the query too
  const testing::ProgramOutcome outcome = resolve(service_.share_address("locked"));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The whole output is compared, so line order and padding count: each value starts after 11
  // columns, the width of "File name: ".
  EXPECT_EQ(outcome.out,
            "File name: 年度报告 2009.rar\n"
            "Size:      12.5MB\n"
            "Uploaded:  2009-06-01 12:00:05\n"
            "Telecom:   http://mirror-c.example/dl/abc123?t=2\n"
            "Unicom:    http://mirror-b.example/dl/abc123?t=1\n"
            "Backup:    http://mirror-d.example/dl/abc123?t=1\n");
  EXPECT_EQ(outcome.err, "");
}

// The page is the one that succeeds above. Only the cookie file is absent here, so the guest
// message comes from the missing login.
TEST_F(CliResolve, AGuestPageFailsWithTheGuestMessageAndNoLogin) {
  const testing::ProgramOutcome outcome = resolve(service_.share_address("locked"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "mirevo-cli: 提示：游客状态请登入来获取下载地址...\n");
  for (const auto& seen : service_.requests()) EXPECT_NE(seen.method, "POST");
}

TEST_F(CliResolve, TheWindowsMessageComesInTheDesktopsLanguage) {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(resolve(service_.share_address("locked")).err,
            "mirevo-cli: Guests get no addresses: please log in...\n");
  // LC_ALL still asks for English here. The expected text is the same Chinese one as under
  // C.UTF-8, which shows that LANGUAGE wins.
  setenv("LANGUAGE", "zh_TW", 1);
  EXPECT_EQ(resolve(service_.share_address("locked")).err,
            "mirevo-cli: 提示：游客状态请登入来获取下载地址...\n");
}

struct FailureCase {
  const char* name;
  const char* page;
  const char* query_answer;
  const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from CliResolve.
class CliResolveFailure : public CliResolve, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliResolveFailure, PrintsTheNoticeAndExitsWithOne) {
  service_.query_answer = GetParam().query_answer;
  const testing::ProgramOutcome outcome = resolve(service_.share_address(GetParam().page));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, std::string("mirevo-cli: ") + GetParam().message + "\n");
}

// The last two cases share the page "normal" and differ in the query's answer: an empty one and a
// JSON refusal give the same notice. The lambda's names become parts of test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliResolveFailure,
    ::testing::Values(FailureCase{"Expired", "expired", "", "提示：该文件已到期，无法解析下载地址..."},
                      FailureCase{"ProxyErrorPage", "unavailable", "",
                                  "提示：服务器返回的不是分享页面，请稍后重试..."},
                      FailureCase{"LostQuery", "normal", "", "提示：未能取得下载地址，请稍后重试..."},
                      FailureCase{"NoMirrorListed", "normal", R"({"state":false})",
                                  "提示：未能取得下载地址，请稍后重试..."}),
    [](const auto& test) { return std::string(test.param.name); });

// Without the "\rX-Evil: 1" tail this would be the session cookie. The text is dropped whole, not
// cut at the break, so the run ends as a guest's.
TEST_F(CliResolve, ASavedCookieTextWithALineBreakIsNotSent) {
  const std::string saved = std::string(testing::ServiceStandIn::session_cookie) + "\rX-Evil: 1";
  std::filesystem::create_directories(folder_ / "mirevo");
  // Written directly to put the bytes on disk as they are. The unnamed stream closes at the end of
  // the statement, before the program starts and reads the file.
  std::ofstream(folder_ / "mirevo" / "Cookie.ini", std::ios::binary) << saved;
  const testing::ProgramOutcome outcome = resolve(service_.share_address("locked"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "mirevo-cli: 提示：游客状态请登入来获取下载地址...\n");
  const auto seen = service_.requests();
  // One request means the page was fetched and no mirror query followed. ASSERT also guards the
  // seen[0] below.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].cookie, "");
}

TEST_F(CliResolve, AnHttpsWebRootTakesHttpsSharePages) {
  // Nothing answers on this port, so an accepted address ends in a failed fetch with status 1,
  // while a refused one would give 2.
  const testing::ClosedPort closed;
  const std::string root = "https://127.0.0.1:" + std::to_string(closed.port());
  setenv("MIREVO_WEB_ROOT", root.c_str(), 1);
  // The check below looks for the absence of an English phrase. In another language it would pass
  // even if the address were refused.
  const testing::ProgramLocale english("en_US.UTF-8");
  const testing::ProgramOutcome outcome = resolve(root + "/file/abc");
  // Recognised as a share page: it is fetched (and fails), not refused.
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(outcome.err.find("not a share page"), std::string::npos) << outcome.err;
}

// Status 2 marks an address refused before any traffic, as the empty request list confirms. Status
// 1 is for a lookup that was tried and failed.
TEST_F(CliResolve, OtherAddressesAreRefused) {
  const testing::ProgramLocale english("en_US.UTF-8");
  const testing::ProgramOutcome outcome = resolve("http://example.invalid/file/abc");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("not a share page of " + service_.root() + "/file/"), std::string::npos);
  EXPECT_TRUE(service_.requests().empty());
}

}  // namespace
}  // namespace mirevo
