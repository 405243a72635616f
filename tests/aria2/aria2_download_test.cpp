// Tasks built from links, addresses and share pages, handed to a real aria2
// that downloads them from a loopback file server: the server must be asked
// for the bytes the link carried, and the file must land under the name the
// user reads.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "aria2/aria2_rpc.h"
#include "aria2_calls.h"
#include "aria2_daemon.h"
#include "core/charset.h"
#include "download/download_task.h"
#include "file_server.h"
#include "links/link_reader.h"
#include "links/payload_code_page.h"
#include "links/schemes.h"
#include "share/service_stand_in.h"
#include "share/share_resolution.h"
#include "support/files.h"
#include "support/run_until_answered.h"
#include "web/request_headers.h"

namespace mirevo {
namespace {

using testing::answer_to;
using testing::Following;
using testing::hand_over;

class Aria2Download : public ::testing::Test {
 protected:
  Aria2Endpoint endpoint() const { return {QUrl(QString::fromStdString(aria2_.rpc_url())), secret()}; }
  QString secret() const { return QString::fromStdString(aria2_.secret()); }
  std::string landed(const std::string& utf8_name) const {
    return testing::read_whole_file(aria2_.download_dir() / std::filesystem::u8path(utf8_name));
  }

  // Hands the task over and follows it, under `name`, until it ends.
  testing::FollowedEnds download(const DownloadTask& task, const QString& name) {
    const Aria2Answer added = answer_to([&](auto done) { rpc_.add_uri(task, done); });
    EXPECT_TRUE(added.ok()) << explain(added).toStdString();
    if (!added.ok()) return {};
    Following following(rpc_);
    following.follow(added.result.toString(), name);
    return following.ends_of(1);
  }

  testing::Aria2Daemon aria2_;
  testing::FileServer files_;
  Aria2Rpc rpc_{endpoint()};
};

// The task the window and the command line make of a special link: the
// bytes it carried, read as the program reads them.
DownloadTask task_for_link(std::string_view link) {
  const CarriedAddress carried = read_links(link, 1).at(0).address.value();
  return task_for_address(carried.program_text(), carried.bytes);
}

struct LinkCase {
  const char* name;
  std::string path;    // UTF-8
  std::string target;  // what the server must be asked for
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkDownload : public Aria2Download, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkDownload, LandsUnderItsNameWithTheBytesTheLinkCarried) {
  files_.add_file(GetParam().target, "the file's bytes");
  // The link carries GBK when every character has a GBK form, else UTF-8.
  const Text link = build_thunder_link(gb18030_from_utf8(Utf8View(files_.url(GetParam().path))));

  const auto ends = download(task_for_link(link), QStringLiteral("file"));

  EXPECT_EQ(ends.completed, QStringList{QStringLiteral("file")});
  const std::string name = GetParam().path.substr(GetParam().path.rfind('/') + 1);
  EXPECT_EQ(landed(name), "the file's bytes");
  EXPECT_EQ(ends.paths, QStringList{QString::fromStdString((aria2_.download_dir() / name).string())});
  ASSERT_FALSE(files_.requests().empty());
  EXPECT_EQ(files_.requests().front().target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkDownload,
    ::testing::Values(LinkCase{"Gbk", "/文件/报告.txt", "/%CE%C4%BC%FE/%B1%A8%B8%E6.txt"},
                      LinkCase{"Utf8Korean", "/자료/한국.txt", "/%EC%9E%90%EB%A3%8C/%ED%95%9C%EA%B5%AD.txt"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A series as resource sites list it: every link in one press, in batches.
TEST_F(Aria2Download, ThreeHundredLinksAtOnceAllLand) {
  constexpr int links = 300;
  std::vector<DownloadTask> tasks;
  for (int i = 1; i <= links; ++i) {
    const std::string name = "part" + std::to_string(i) + ".bin";
    files_.add_file("/" + name, "bytes of " + name);
    tasks.push_back(task_for_link(build_qqdl_link(files_.url("/" + name))));
  }
  const TaskHandOver report = hand_over(rpc_, tasks);
  ASSERT_EQ(report.not_handed, 0u) << explain(report.failure).toStdString();

  Following following(rpc_);
  for (std::size_t i = 0; i < tasks.size(); ++i) following.follow(report.gid(i), report.gid(i));
  EXPECT_EQ(following.ends_of(links).completed.size(), links);
  for (int i = 1; i <= links; ++i) {
    const std::string name = "part" + std::to_string(i) + ".bin";
    EXPECT_EQ(landed(name), "bytes of " + name);
  }
}

// The share page's mirror is served only to a request with the login; the
// login goes only to the service's own host.
class ShareMirrorDownload : public Aria2Download {
 protected:
  void list_mirror(const std::string& host) {
    service_.list_telecom_mirror(files_.url("/dl/abc123?t=1", host));
    files_.add_file("/dl/abc123?t=1", "shared bytes", testing::ServiceStandIn::session_cookie);
  }

  DownloadTask task_for_share() const {
    const std::string page = service_.share_address("normal");
    const ShareOutcome outcome =
        testing::run_until_answered<ShareOutcome>([&](auto answered) {
          resolve_share(page, testing::ServiceStandIn::session_cookie, service_.endpoints(), answered);
        }).value_or(ShareOutcome{});
    EXPECT_EQ(outcome.result, ShareResult::resolved);
    return task_for_mirror(outcome.mirrors.telecom,
                           ShareSource{page, outcome.facts.file_name, testing::ServiceStandIn::session_cookie,
                                       service_.endpoints()});
  }

  testing::ServiceStandIn service_;
};

TEST_F(ShareMirrorDownload, TheMirrorOnTheServiceHostGetsTheLoginAndLands) {
  list_mirror("127.0.0.1");  // the stand-in's own host
  EXPECT_EQ(download(task_for_share(), QStringLiteral("share")).completed.size(), 1);

  EXPECT_EQ(landed("年度报告 2009.rar"), "shared bytes");
  const testing::FileRequest asked = files_.requests().at(0);
  EXPECT_EQ(asked.header("Cookie"), testing::ServiceStandIn::session_cookie);
  EXPECT_EQ(asked.header("Referer"), service_.share_address("normal"));
  EXPECT_EQ(asked.header("User-Agent"), default_user_agent);
}

TEST_F(ShareMirrorDownload, AMirrorOnAnotherHostNeverSeesTheLoginAndFailsWithAria2sReason) {
  list_mirror("localhost");
  const auto ends = download(task_for_share(), QStringLiteral("share"));

  ASSERT_EQ(ends.failed.size(), 1);
  EXPECT_EQ(ends.failed.front().first, QStringLiteral("share"));
  EXPECT_TRUE(ends.failed.front().second.contains(QStringLiteral("403")))
      << ends.failed.front().second.toStdString();
  ASSERT_FALSE(files_.requests().empty());
  for (const auto& asked : files_.requests()) EXPECT_EQ(asked.header("Cookie"), "");
}

// aria2 is handed a task with the login only once its redirects are
// followed: aria2 would send the login to wherever a redirect points.
// "localhost" is the file server under a name that is not the service's.
class SettledMirrorDownload : public ShareMirrorDownload {
 protected:
  bool login_seen_on(const std::string& host) const {
    for (const auto& asked : files_.requests()) {
      if (asked.header("Host").starts_with(host + ":") && !asked.header("Cookie").empty()) return true;
    }
    return false;
  }
};

TEST_F(SettledMirrorDownload, AMirrorWithTheServiceAsUserInformationNeverGivesTheLoginAway) {
  const std::string service_as_user = "127.0.0.1:" + std::to_string(files_.port()) + "@localhost";
  list_mirror(service_as_user);

  const auto ends = download(task_for_share(), QStringLiteral("share"));

  EXPECT_EQ(ends.failed.size(), 1);
  ASSERT_FALSE(files_.requests().empty());
  for (const auto& asked : files_.requests()) EXPECT_EQ(asked.header("Cookie"), "") << asked.header("Host");
}

struct RedirectedMirrorCase {
  const char* name;
  const char* final_host;
  bool final_needs_login;
};
void PrintTo(const RedirectedMirrorCase& c, std::ostream* os) { *os << c.name; }

class RedirectedMirror : public SettledMirrorDownload,
                         public ::testing::WithParamInterface<RedirectedMirrorCase> {};

TEST_P(RedirectedMirror, LandsFromTheFinalAddressAndTheLoginStaysOnTheServicesHosts) {
  const RedirectedMirrorCase& c = GetParam();
  service_.list_telecom_mirror(files_.url("/dl/abc123?t=1"));
  files_.add_redirect("/dl/abc123?t=1", files_.url("/cdn/abc123.rar", c.final_host));
  files_.add_file("/cdn/abc123.rar", "shared bytes",
                  c.final_needs_login ? testing::ServiceStandIn::session_cookie : "");

  EXPECT_EQ(download(task_for_share(), QStringLiteral("share")).completed.size(), 1);

  EXPECT_EQ(landed("年度报告 2009.rar"), "shared bytes");
  EXPECT_FALSE(login_seen_on("localhost"));
  const testing::FileRequest last = files_.requests().back();
  EXPECT_EQ(last.target, "/cdn/abc123.rar");
  EXPECT_EQ(last.header("Cookie"), c.final_needs_login ? testing::ServiceStandIn::session_cookie : "");
  EXPECT_EQ(last.header("Referer"), service_.share_address("normal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RedirectedMirror,
                         ::testing::Values(RedirectedMirrorCase{"ToAnotherHost", "localhost", false},
                                           RedirectedMirrorCase{"WithinTheServiceHost", "127.0.0.1", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Aria2Download, AMissingFileFailsWithAria2sReason) {
  const auto ends =
      download(task_for_address(files_.url("/gone.zip"), std::nullopt), QStringLiteral("gone.zip"));

  ASSERT_EQ(ends.failed.size(), 1);
  EXPECT_EQ(ends.failed.front().first, QStringLiteral("gone.zip"));
  EXPECT_EQ(ends.failed.front().second, QStringLiteral("Resource not found"));
}

TEST_F(Aria2Download, AMagnetBecomesATaskThatCanBeRemoved) {
  // No tracker and no DHT: aria2 keeps it waiting for peers and asks nobody.
  const DownloadTask magnet =
      task_for_address("magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=a", std::nullopt);
  const Aria2Answer added = answer_to([&](auto done) { rpc_.add_uri(magnet, done); });
  ASSERT_TRUE(added.ok()) << explain(added).toStdString();
  const QString gid = added.result.toString();

  const Aria2Answer status = answer_to([&](auto done) { rpc_.tell_status(gid, done); });
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(status.result.toObject().value(QStringLiteral("gid")).toString(), gid);

  testing::Following following(rpc_);
  following.follow(gid, QStringLiteral("a"));
  const Aria2Answer removed = answer_to([&](auto done) { rpc_.remove(gid, done); });
  ASSERT_TRUE(removed.ok()) << explain(removed).toStdString();
  EXPECT_EQ(removed.result.toString(), gid);
  // Removed elsewhere, the task ends without completing or failing: the
  // follower still says that it follows nothing any more.
  EXPECT_TRUE(testing::wait_until([&] { return following.idle(); }));
}

}  // namespace
}  // namespace mirevo
