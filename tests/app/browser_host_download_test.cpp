// The browser host's downloads with aria2 chosen: a real aria2 fetches from a
// loopback server that records every request, with the page's referrer, user
// agent and cookies, and the cookies only where they belong.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QJsonArray>
#include <optional>
#include <regex>

#include "app/browser_host_process.h"
#include "aria2/aria2_daemon.h"
#include "aria2/file_server.h"
#include "core/charset.h"
#include "links/schemes.h"
#include "share/cookie_file.h"
#include "share/service_stand_in.h"
#include "support/closed_port.h"
#include "support/files.h"
#include "support/wait_until.h"

namespace mirevo {
namespace {

using testing::frame;
using testing::run_host;
using testing::verdict;

// The whole text must match, so 15 or 17 digits fail, and so does a gid that is not a JSON string,
// because toString() then gives an empty text.
bool is_gid(const QJsonValue& gid) {
  return std::regex_match(gid.toString().toStdString(), std::regex("[0-9a-f]{16}"));
}

// Gives each test its own aria2, file server and private folder. The host runs as a separate
// program, so SetUp steers it through environment variables, which a test may override before it
// calls download().
class BrowserHostDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings and the secret store's fallback are private; the
    // environment chooses this aria2.
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    setenv("MIREVO_ARIA2_RPC", aria2_.rpc_url().c_str(), 1);
    setenv("MIREVO_ARIA2_SECRET", aria2_.secret().c_str(), 1);
  }
  void TearDown() override {
    // MIREVO_WEB_ROOT is set by one test only, but it is cleared here so that an assertion which
    // ends that test early cannot leave it behind for the next. Unsetting a name that is not set
    // does no harm.
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "MIREVO_ARIA2_RPC", "MIREVO_ARIA2_SECRET", "MIREVO_WEB_ROOT"})
      unsetenv(name);
  }

  // Sends all items in one frame to a fresh host and returns its results array. The expectations
  // in here do not stop the calling test, so a caller must assert the array's size before it
  // indexes into it.
  QJsonArray download(const QJsonArray& items) {
    const testing::HostOutcome outcome = run_host(frame(QJsonObject{{"type", "download"}, {"items", items}}));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.only_frames);
    // Guards the index below; the empty array then fails the caller's check of the size or of the
    // verdicts.
    if (outcome.answers.size() != 1) return {};
    EXPECT_EQ(outcome.answers[0].value("ok"), true);
    return outcome.answers[0].value("results").toArray();
  }
  // An "ok" verdict comes with a gid, not with a finished file, so the folder is polled. Comparing
  // the whole content keeps a partly written file from counting as landed.
  bool landed(const std::string& name, const std::string& content) const {
    return testing::poll_until([&] {
      return testing::read_whole_file(aria2_.download_dir() / std::filesystem::u8path(name)) == content;
    });
  }
  // Gives the first recorded request for exactly this target, query included, or null. The pointer
  // leads into requests_, which the next call replaces, so it must not be kept across calls.
  const testing::FileRequest* request_for(const std::string& target) const {
    requests_ = files_.requests();
    for (const auto& request : requests_)
      if (request.target == target) return &request;
    return nullptr;
  }

  testing::Aria2Daemon aria2_;
  testing::FileServer files_;
  testing::TempFolder home_{"mirevo-browser-download"};
  // Owns the requests that request_for points at; mutable because that const method refreshes it.
  mutable std::vector<testing::FileRequest> requests_;
};

TEST_F(BrowserHostDownload, TheFileLandsWithThePagesRefererUserAgentAndCookies) {
  const std::string cookies = "session=s3cret; theme=dark";
  files_.add_file("/files/report.pdf", "the report", cookies);
  const QString page = QString::fromStdString(files_.url("/page.html"));
  const QJsonArray results =
      download({QJsonObject{{"url", QString::fromStdString(files_.url("/files/report.pdf"))},
                            {"referer", page},
                            {"cookies", QString::fromStdString(cookies)},
                            {"userAgent", "Mozilla/5.0 (X11; Linux x86_64) MirevoTest/1"},
                            {"fileName", "../季度/报告.pdf"}}});
  // An assertion rather than an expectation, since the next line reads results[0].
  ASSERT_EQ(results.size(), 1);
  const QJsonObject result = results[0].toObject();
  EXPECT_EQ(verdict(result), "ok") << result.value("message").toString().toStdString();
  EXPECT_TRUE(is_gid(result.value("gid")));
  EXPECT_EQ(result.value("address"), QString::fromStdString(files_.url("/files/report.pdf")));

  // Saved under the suggested name made safe: inside the download folder.
  std::string landed_as;
  // The exact saved name is not assumed: the file is found by its content, and its name is kept
  // for the check below. The iterator does not descend into subfolders, so a file saved in one
  // would not be found.
  ASSERT_TRUE(testing::poll_until([&] {
    for (const auto& entry : std::filesystem::directory_iterator(aria2_.download_dir())) {
      if (testing::read_whole_file(entry.path()) == "the report")
        landed_as = entry.path().filename().string();
    }
    return !landed_as.empty();
  }));
  // Only the end of the name is fixed here; how "../季度/" is made safe is left to the program.
  EXPECT_NE(landed_as.find("报告.pdf"), std::string::npos) << landed_as;
  const testing::FileRequest* seen = request_for("/files/report.pdf");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->header("Cookie"), cookies);
  EXPECT_EQ(seen->header("Referer"), page.toStdString());
  EXPECT_EQ(seen->header("User-Agent"), "Mozilla/5.0 (X11; Linux x86_64) MirevoTest/1");
}

// The browser's cookies belong to the url it names: a special link's address
// is another request, even on the same host, and gets none of them.
TEST_F(BrowserHostDownload, TheCookiesGoOnlyToTheUrlTheyWereGivenFor) {
  files_.add_file("/linked.bin", "from a link");
  // Naming "localhost" makes this a different host for the cookie rules while the same server
  // still records the request.
  files_.add_file("/elsewhere.bin", "from a link to another host");
  files_.add_file("/page.bin", "the url itself", "session=s3cret");
  const QString cookies = "session=s3cret";
  const QJsonArray results = download({
      QJsonObject{{"url", QString::fromStdString(build_thunder_link(files_.url("/linked.bin")))},
                  {"cookies", cookies}},
      QJsonObject{{"url", QString::fromStdString(build_qqdl_link(files_.url("/elsewhere.bin", "localhost")))},
                  {"cookies", cookies}},
      QJsonObject{{"url", QString::fromStdString(files_.url("/page.bin"))}, {"cookies", cookies}},
  });
  ASSERT_EQ(results.size(), 3);
  for (const auto& result : results) EXPECT_EQ(verdict(result.toObject()), "ok");
  EXPECT_EQ(results[0].toObject().value("address"), QString::fromStdString(files_.url("/linked.bin")));
  // All three waits must come before the loop over the record: a request that had not arrived yet
  // would simply be missing there, and the loop would pass without having checked it.
  ASSERT_TRUE(landed("linked.bin", "from a link"));
  ASSERT_TRUE(landed("elsewhere.bin", "from a link to another host"));
  ASSERT_TRUE(landed("page.bin", "the url itself"));
  // Goes through every recorded request instead of looking up one per target, so a repeated
  // request that carried the cookie wrongly would show too.
  for (const auto& request : files_.requests()) {
    EXPECT_EQ(request.header("Cookie"), request.target == "/page.bin" ? "session=s3cret" : "")
        << request.target;
  }
}

// aria2 sends a task's headers on to wherever the address redirects: the
// page's cookies follow a redirect only while it stays on the url's own host.
TEST_F(BrowserHostDownload, ThePagesCookiesStayOnTheUrlsHostThroughRedirects) {
  // Both redirects end at the same server, and only the host name in the target differs, so the
  // two cookies can be compared in one record.
  files_.add_redirect("/away.bin", files_.url("/landed-away.bin", "localhost"));
  files_.add_file("/landed-away.bin", "redirected away");
  files_.add_redirect("/here.bin", files_.url("/landed-here.bin"));
  files_.add_file("/landed-here.bin", "redirected here", "session=s3cret");
  const QString cookies = "session=s3cret";
  const QJsonArray results = download({
      QJsonObject{{"url", QString::fromStdString(files_.url("/away.bin"))}, {"cookies", cookies}},
      QJsonObject{{"url", QString::fromStdString(files_.url("/here.bin"))}, {"cookies", cookies}},
  });
  ASSERT_EQ(results.size(), 2);
  for (const auto& result : results) EXPECT_EQ(verdict(result.toObject()), "ok");
  // The files keep the name of the address that was asked for, not that of the redirect's target.
  ASSERT_TRUE(landed("away.bin", "redirected away"));
  ASSERT_TRUE(landed("here.bin", "redirected here"));
  // Each look-up reads the server's record afresh: keep the header, not the request.
  const auto cookie_at = [&](const std::string& target) {
    const testing::FileRequest* seen = request_for(target);
    // A request that never came gives nullopt, which differs from an empty cookie, so the check
    // for "" below cannot pass for lack of a request.
    return seen ? std::optional(seen->header("Cookie")) : std::nullopt;
  };
  EXPECT_EQ(cookie_at("/landed-away.bin"), std::optional<std::string>(""));
  EXPECT_EQ(cookie_at("/landed-here.bin"), std::optional<std::string>("session=s3cret"));
}

// A share page is resolved with the login the window saved; its mirror gets
// that login and the share page as referrer, never the browser's cookies for
// the share page or the page the link was on.
TEST_F(BrowserHostDownload, ASharePageGivesItsMirrorWithTheSavedLoginOnly) {
  testing::ServiceStandIn service;
  // Must be set before the host starts in download(); TearDown clears it.
  setenv("MIREVO_WEB_ROOT", service.root().c_str(), 1);
  // The path lies under the XDG_CACHE_HOME that SetUp chose, so the host finds this login and not
  // one of the user's. Without the file the later checks would mean nothing, hence the assertion.
  ASSERT_TRUE(
      write_cookie_file(home_ / "cache" / "mirevo" / "Cookie.ini", testing::ServiceStandIn::session_cookie));
  // Pointing the mirror at files_ lets the test read the headers that aria2 sends to it.
  service.list_telecom_mirror(files_.url("/dl/abc123?t=1"));
  files_.add_file("/dl/abc123?t=1", "shared bytes", testing::ServiceStandIn::session_cookie);

  const QJsonArray results =
      download({QJsonObject{{"url", QString::fromStdString(service.share_address("normal"))},
                            {"cookies", "UID=the-browsers-own"},
                            {"referer", "http://forum.example.com/thread/1"}}});
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(verdict(results[0].toObject()), "ok")
      << results[0].toObject().value("message").toString().toStdString();
  // Neither the item nor the mirror's address contains this name, so it has to come from the
  // resolved share.
  EXPECT_TRUE(landed("年度报告 2009.rar", "shared bytes"));
  const testing::FileRequest* seen = request_for("/dl/abc123?t=1");
  ASSERT_NE(seen, nullptr);
  // Being an exact match, this also rules out the browser's UID cookie being added to the saved
  // login.
  EXPECT_EQ(seen->header("Cookie"), testing::ServiceStandIn::session_cookie);
  EXPECT_EQ(seen->header("Referer"), service.share_address("normal"));
}

// Mixes refused items with one good item at the end, to show that a bad one neither stops nor
// shifts the others. Among the refused are a url that is a number, an item without a url, a bare
// string in place of an object, cookies of 17 * 1024 = 17408 characters, and a user agent whose CR
// LF would otherwise begin a header line of its own.
TEST_F(BrowserHostDownload, EachItemHasItsOwnAnswerInOrder) {
  files_.add_file("/good.bin", "good");
  const QJsonArray results = download({
      QJsonObject{{"url", "ed2k://|file|a.zip|1|0123456789ABCDEF0123456789ABCDEF|/"}},
      QJsonObject{{"url", QString::fromStdString(files_.url("/good.bin"))},
                  {"userAgent", "two\r\nX-Evil: 1"}},
      QJsonObject{{"url", 42}},
      QJsonObject{{"referer", "http://example.com/"}},
      "http://example.com/a.zip",
      QJsonObject{{"url", "thunder://bm90aGluZw=="}},
      QJsonObject{{"url", QString::fromStdString(files_.url("/good.bin"))},
                  {"cookies", QString(17 * 1024, 'c')}},
      QJsonObject{{"url", QString::fromStdString(files_.url("/good.bin"))}},
  });
  std::vector<std::string> verdicts;
  for (const auto& result : results) verdicts.push_back(verdict(result.toObject()));
  // Comparing the whole list checks the count and the order together; a missing answer would move
  // every later verdict up by one.
  EXPECT_EQ(verdicts, (std::vector<std::string>{"no_task", "bad_request", "bad_request", "bad_request",
                                                "bad_request", "no_task", "bad_request", "ok"}));
  EXPECT_TRUE(landed("good.bin", "good"));
  // Only the last item reached the server.
  EXPECT_EQ(files_.requests().size(), 1u);
}

TEST_F(BrowserHostDownload, WithAria2GoneTheItemsAfterAreNotTried) {
  // Has to outlive the download() call, as the host is given its address.
  const testing::ClosedPort closed;
  // Replaces the address that SetUp chose; the fixture's own aria2 keeps running but is not the
  // one named to the host.
  setenv("MIREVO_ARIA2_RPC", (closed.root() + "/jsonrpc").c_str(), 1);
  const QJsonArray results = download(
      {QJsonObject{{"url", "http://127.0.0.1:9/a.bin"}}, QJsonObject{{"url", "http://127.0.0.1:9/b.bin"}}});
  // The second item still gets an answer, so that results stay matched to items by position.
  ASSERT_EQ(results.size(), 2);
  for (const auto& result : results) {
    EXPECT_EQ(verdict(result.toObject()), "aria2");
    EXPECT_FALSE(result.toObject().value("message").toString().isEmpty());
  }
}

}  // namespace
}  // namespace mirevo
