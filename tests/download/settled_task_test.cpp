// A task with the service's login is settled against a real loopback server
// before any engine sees it: where its redirects end, and whether the login
// may go there. 127.0.0.1 is the service's host; "localhost", the same
// server under another name, is a stranger.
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

  static DownloadTask mirror_task(const std::string& uri) {
    return {uri, "报告.rar", "http://127.0.0.1/file/abc", "Agent/1", {std::string("Cookie: ") + login}};
  }

  std::vector<DownloadTask> settled(std::vector<DownloadTask> tasks) const {
    return testing::run_until_answered<std::vector<DownloadTask>>(
               [&](auto answered) { settle_login_tasks(std::move(tasks), service(), answered); })
        .value_or(std::vector<DownloadTask>{});
  }

  DownloadTask settled_one(const std::string& uri) const {
    const std::vector<DownloadTask> tasks = settled({mirror_task(uri)});
    return tasks.empty() ? DownloadTask{} : tasks.front();
  }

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

TEST_F(SettledTask, TasksWithoutALoginGoAtOnceUntouchedAndInTheirOrder) {
  files_.add_redirect("/dl", "http://localhost:" + std::to_string(files_.port()) + "/final");
  const DownloadTask plain{files_.url("/dl"), "a.bin", {}, {}, {}};

  std::optional<std::vector<DownloadTask>> alone;
  settle_login_tasks({plain, plain}, service(), [&alone](std::vector<DownloadTask> got) { alone = got; });
  ASSERT_TRUE(alone.has_value()) << "a batch without a login waits for nothing";
  EXPECT_EQ(alone->at(1).uri, plain.uri);
  EXPECT_TRUE(files_.requests().empty());

  const std::vector<DownloadTask> mixed = settled({plain, mirror_task(files_.url("/dl")), plain});
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(mixed[0].uri, plain.uri);
  EXPECT_EQ(mixed[1].uri, files_.url("/final", "localhost"));
  EXPECT_EQ(mixed[2].uri, plain.uri);
  EXPECT_EQ(files_.requests().size(), 2u);  // the mirror's two hops only
}

}  // namespace
}  // namespace mirevo
