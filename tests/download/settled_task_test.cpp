// A task with cookies is settled against a real loopback server before any
// engine sees it: where its redirects end, and whether the cookies may go
// there. 127.0.0.1 is the service's host; "localhost", the same server under
// another name, is a stranger.
#include "download/settled_task.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "aria2/file_server.h"
#include "support/closed_port.h"
#include "support/run_until_answered.h"

namespace mirevo {
namespace {

constexpr const char* login = "sid=good; UID=7";

class SettledTask : public ::testing::Test {
 protected:
  ServiceEndpoints service() const {
    ServiceEndpoints endpoints;
    endpoints.web_root = files_.url("/", "127.0.0.1");
    return endpoints;
  }

  // A share mirror's task as task_for_mirror makes it: the login may go to
  // the service's hosts.
  DownloadTask mirror_task(const std::string& uri) const {
    DownloadTask task{
        uri, "报告.rar", "http://127.0.0.1/file/abc", "Agent/1", {std::string("Cookie: ") + login}, {}};
    task.cookie_scope = [service = service()](std::string_view url) {
      return may_carry_service_cookies(url, service);
    };
    return task;
  }

  static DownloadTask settled(DownloadTask task) {
    return testing::run_until_answered<DownloadTask>(
               [&](auto answered) { settle_redirects(std::move(task), answered); })
        .value_or(DownloadTask{});
  }

  DownloadTask settled_one(const std::string& uri) const { return settled(mirror_task(uri)); }

  // Whether any request that reached the server under `host` carried the login.
  bool login_seen_on(const std::string& host) const {
    for (const auto& asked : files_.requests()) {
      if (asked.header("Host").starts_with(host + ":") && !asked.header("Cookie").empty()) return true;
    }
    return false;
  }

  testing::FileServer files_;
};

struct WayCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> redirects;  // target, location ("{port}" filled in)
  const char* mirror;                                          // "{port}" filled in
  const char* ends_at;
  bool keeps_login;
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class SettledWay : public SettledTask, public ::testing::WithParamInterface<WayCase> {
 protected:
  std::string with_port(std::string text) const {
    const std::string port = std::to_string(files_.port());
    for (auto at = text.find("{port}"); at != std::string::npos; at = text.find("{port}"))
      text.replace(at, 6, port);
    return text;
  }
};

TEST_P(SettledWay, EndsWhereTheRedirectsEndWithTheLoginOnlyOnTheServicesHosts) {
  const WayCase& c = GetParam();
  for (const auto& [target, location] : c.redirects) files_.add_redirect(target, with_port(location));
  files_.add_file("/final", "bytes");

  const DownloadTask task = settled_one(with_port(c.mirror));

  EXPECT_EQ(task.uri, with_port(c.ends_at));
  const std::vector<std::string> login_line{std::string("Cookie: ") + login};
  EXPECT_EQ(task.headers, c.keeps_login ? login_line : std::vector<std::string>{});
  EXPECT_EQ(task.out, "报告.rar");
  EXPECT_FALSE(login_seen_on("localhost"));
  for (const auto& asked : files_.requests()) {
    EXPECT_EQ(asked.header("Referer"), "http://127.0.0.1/file/abc") << asked.target;
    EXPECT_EQ(asked.header("User-Agent"), "Agent/1") << asked.target;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SettledWay,
    ::testing::Values(WayCase{"NoRedirectKeepsAddressAndLogin",
                              {},
                              "http://127.0.0.1:{port}/final",
                              "http://127.0.0.1:{port}/final",
                              true},
                      WayCase{"RedirectsOnTheServiceHostKeepTheLogin",
                              {{"/dl", "/hop"}, {"/hop", "http://127.0.0.1:{port}/final"}},
                              "http://127.0.0.1:{port}/dl",
                              "http://127.0.0.1:{port}/final",
                              true},
                      WayCase{"ARedirectToAnotherHostLosesTheLogin",
                              {{"/dl", "http://localhost:{port}/final"}},
                              "http://127.0.0.1:{port}/dl",
                              "http://localhost:{port}/final",
                              false},
                      WayCase{
                          "BackFromAnotherHostTheLoginGoesOnAgain",
                          {{"/dl", "http://localhost:{port}/hop"}, {"/hop", "http://127.0.0.1:{port}/final"}},
                          "http://127.0.0.1:{port}/dl",
                          "http://127.0.0.1:{port}/final",
                          true},
                      WayCase{"TenHopsAreFollowed",
                              {{"/1", "/2"},
                               {"/2", "/3"},
                               {"/3", "/4"},
                               {"/4", "/5"},
                               {"/5", "/6"},
                               {"/6", "/7"},
                               {"/7", "/8"},
                               {"/8", "/9"},
                               {"/9", "/10"},
                               {"/10", "/final"}},
                              "http://127.0.0.1:{port}/1",
                              "http://127.0.0.1:{port}/final",
                              true},
                      // Failures keep the address and drop the login.
                      WayCase{"RedirectsWithoutEnd",
                              {{"/dl", "/dl"}},
                              "http://127.0.0.1:{port}/dl",
                              "http://127.0.0.1:{port}/dl",
                              false},
                      WayCase{"ARedirectToAnotherScheme",
                              {{"/dl", "ftp://127.0.0.1/final"}},
                              "http://127.0.0.1:{port}/dl",
                              "http://127.0.0.1:{port}/dl",
                              false},
                      // The web layer and an engine may read such an address's host differently.
                      WayCase{"UserInformationBeforeAnotherHost",
                              {},
                              "http://127.0.0.1:{port}@localhost:{port}/final",
                              "http://127.0.0.1:{port}@localhost:{port}/final",
                              false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SettledTask, AMirrorThatDoesNotAnswerLosesTheLogin) {
  const testing::ClosedPort closed;
  const std::string mirror = "http://127.0.0.1:" + std::to_string(closed.port()) + "/dl";
  const DownloadTask task = settled_one(mirror);
  EXPECT_EQ(task.uri, mirror);
  EXPECT_EQ(task.headers, std::vector<std::string>{});
}

TEST_F(SettledTask, ATaskWithoutCookiesIsToldAtOnceUntouched) {
  files_.add_redirect("/dl", files_.url("/final", "localhost"));
  const DownloadTask plain{files_.url("/dl"), "a.bin", {}, {}, {}, {}};

  std::optional<DownloadTask> told;
  settle_redirects(plain, [&told](DownloadTask got) { told = std::move(got); });
  ASSERT_TRUE(told.has_value()) << "a task without cookies waits for nothing";
  EXPECT_EQ(told->uri, plain.uri);
  EXPECT_TRUE(files_.requests().empty());
}

// Cookies a task was given without a scope belong to its own address's site,
// as a browser's cookies for that address do.
TEST_F(SettledTask, CookiesWithoutAScopeStayOnTheSiteOfTheTasksAddress) {
  files_.add_redirect("/away", files_.url("/final", "localhost"));
  files_.add_redirect("/here", files_.url("/final"));
  const DownloadTask away = settled({files_.url("/away"), "a.bin", {}, {}, {"Cookie: page=1"}, {}});
  const DownloadTask here = settled({files_.url("/here"), "a.bin", {}, {}, {"Cookie: page=1"}, {}});

  EXPECT_EQ(away.uri, files_.url("/final", "localhost"));
  EXPECT_EQ(away.headers, std::vector<std::string>{});
  EXPECT_EQ(here.uri, files_.url("/final"));
  EXPECT_EQ(here.headers, std::vector<std::string>{"Cookie: page=1"});
  EXPECT_FALSE(login_seen_on("localhost"));
}

}  // namespace
}  // namespace mirevo
