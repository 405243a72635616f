#include "window_logic/share_resolver.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "share/cookie_file.h"
#include "share/service_stand_in.h"
#include "share/share_notices.h"
#include "support/closed_port.h"
#include "support/fake_window.h"
#include "support/files.h"
#include "support/wait_until.h"
#include "web/http_test_support.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/decode_dispatcher.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {
namespace fs = std::filesystem;
using testing::FakeWindow;
using testing::ServiceStandIn;
using testing::StatusPane;

// The expected result of a normal share. It ends in t=2 because the later of the telecom entries
// is the one that is kept.
const Text telecom_second = "http://mirror-c.example/dl/abc123?t=2";
const Text unicom = "http://mirror-b.example/dl/abc123?t=1";
const Text backup = "http://mirror-d.example/dl/abc123?t=1";

// A port on 127.0.0.1 where nothing listens, held for the whole run.
int closed_port() {
  // Being static, the reservation is made at the first call and lasts until the program ends, so
  // later calls return the same port.
  static const testing::ClosedPort reserved;
  return reserved.port();
}

// Stands between the real exchanges with the stand-in and the resolver: an
// answer goes through as it arrives, or, while `hold` is set, waits until the
// test lets it through, in the order the test chooses. Each wait runs the
// event loop, bounded far above any exchange with the stand-in.
class HeldAnswers {
 public:
  // Read when an answer arrives, not when its exchange starts. Clearing it later does not release
  // answers that already wait; those still need let_through().
  bool hold = false;

  // The returned functions hold a pointer to this object, so it must outlive the resolver that
  // uses them. The fixture declares it before the resolver for that reason.
  ServiceExchanges exchanges() {
    return {
        [this](Text address, Text cookies, ServiceEndpoints endpoints, ShareAnswered answered) {
          // Counted before the exchange starts, so that an answer can never be counted ahead of
          // its start. The counts are unsigned, and in_flight() would wrap to a huge number.
          ++started_;
          // One such exchange covers both the page and the address query that follows it: a normal
          // share makes two GET requests but is released by a single let_through(). The outcome is
          // copied into the inner function because delivery may come long after this callback has
          // returned.
          resolve_share(address, cookies, endpoints, [this, address, answered](const ShareOutcome& outcome) {
            arrive(address, [answered, outcome] { answered(outcome); });
          });
        },
        [this](Text form_body, ServiceEndpoints endpoints, LoginPosted answered) {
          ++started_;
          // A login post has no page address to be found by, so it waits under the fixed name
          // "login".
          post_login(std::move(form_body), std::move(endpoints), [this, answered](const LoginAnswer& answer) {
            arrive("login", [answered, answer] { answered(answer); });
          });
        }};
  }

  // Exchanges started whose answers the resolver has not had yet.
  std::size_t in_flight() const { return started_ - answered_; }
  // Until every exchange started has been answered.
  bool settle() {
    // A held answer still counts as in flight, so this cannot succeed while one waits. When an
    // answer leads to another exchange, that one starts inside the delivery, so the count is back
    // above zero once the delivery returns.
    return testing::wait_until([this] { return in_flight() == 0; }, 30000);
  }
  // Until every exchange started has been answered or waits: nothing arrives
  // later at a test that has ended.
  bool all_arrived() {
    // With two exchanges started and one delivered, one is in flight; if that one waits here, 1 ==
    // 1 and nothing is left on the network.
    return testing::wait_until([this] { return in_flight() == waiting_.size(); }, 30000);
  }
  // Until the answers of `count` exchanges wait.
  bool wait_for(std::size_t count) {
    return testing::wait_until([this, count] { return waiting_.size() >= count; }, 30000);
  }
  // The waiting answer of the share page at `address`, or of the login post.
  void let_through(const Text& address) {
    // Takes the oldest match. A page fetched twice under one address is therefore released in
    // order of arrival.
    const auto answer = std::find_if(waiting_.begin(), waiting_.end(),
                                     [&address](const Waiting& w) { return w.address == address; });
    // A fatal assertion leaves this function alone; the calling test runs on, with nothing
    // delivered.
    ASSERT_NE(answer, waiting_.end()) << address;
    // Copied out first, because erasing the entry destroys the function stored in it. Delivery
    // comes last: it can start another exchange or add to waiting_, so neither the iterator nor
    // the counts may be unfinished by then.
    const std::function<void()> deliver = answer->deliver;
    waiting_.erase(answer);
    ++answered_;
    deliver();
  }

 private:
  // An answer that has arrived but has not been passed on. The function carries its own copy of
  // the answer, so the entry depends on nothing from the exchange that produced it.
  struct Waiting {
    Text address;
    std::function<void()> deliver;
  };

  // Both kinds of exchange end here. A held answer leaves answered_ untouched, which is what keeps
  // it in flight for in_flight() and all_arrived(). The count goes up before the delivery, so code
  // run by the delivery already sees this exchange as finished.
  void arrive(const Text& address, std::function<void()> deliver) {
    if (hold) {
      waiting_.push_back({address, std::move(deliver)});
      return;
    }
    ++answered_;
    deliver();
  }

  // The difference between the two counts is the number in flight; answered_ never passes
  // started_.
  std::size_t started_ = 0;
  std::size_t answered_ = 0;
  std::vector<Waiting> waiting_;
};

// Builds the session that the tests act on. A decode creates a resolver for the given endpoints,
// puts its hook into the session and then presses the button, so the path runs through the real
// dispatcher. The order of the members matters: the session is built from the state and the
// window, and the resolver uses functions that point into answers_, so each is declared after what
// it depends on.
class ShareResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.input.edited = [this] { input_edited(state_); };
    window_.result.edited = [this] { result_edited(state_); };
    clear_cookie_store_for_tests();  // a login of an earlier test is not this one's
    window_.monitor = false;         // the dispatcher finds the scheme itself
  }
  // Runs before the members are destroyed. The callbacks of an open exchange point into answers_,
  // so they must all have run by then. Answers that are still held are dropped undelivered, which
  // is why this does not ask for settle().
  void TearDown() override { EXPECT_TRUE(answers_.all_arrived()); }

  // Resolves the address through the decode button, as the user would.
  void wire_resolver(const ServiceEndpoints& endpoints) {
    resolver_.emplace(endpoints, cookie_file_, answers_.exchanges());
    state_.scheme_prefixes = recognised_prefixes(endpoints.web_root);
    session_.resolve_share_page = resolver_->hook();
  }

  // With hold set this returns while the exchange is still open, since settle() could not succeed
  // before the test releases the answer. Otherwise the whole chain has ended on return, logins and
  // retries included.
  void decode(const ServiceEndpoints& endpoints, const std::string& address) {
    wire_resolver(endpoints);
    window_.input = address;
    decode_link(session_);
    if (!answers_.hold) {
      EXPECT_TRUE(answers_.settle()) << "the resolution did not end";
    }
  }
  void decode(const std::string& name) { decode(service_.endpoints(), service_.share_address(name)); }

  // The user types an account and a password and presses the login button.
  void log_in_as(Text account, Text password) {
    // The same entry is given to each login window that opens, so a refused login is repeated
    // unchanged until the attempt limit.
    window_.on_login_window = [account, password] { return LoginEntry{account, password}; };
  }

  std::vector<testing::SeenRequest> requests_to(const std::string& method,
                                                const std::string& target = {}) const {
    std::vector<testing::SeenRequest> found;
    for (const auto& seen : service_.requests()) {
      if (seen.method == method && (target.empty() || seen.target == target)) found.push_back(seen);
    }
    return found;
  }

  Text login_body(const Text& account, const Text& password) const {
    return "login%5Baccount%5D=" + account + "&login%5Bpasswd%5D=" + password +
           "&login%5Btime%5D=on&back=http%3A%2F%2Fwww.115.com&goto=http%3A%2F%2F127.0.0.1%3A" +
           service_.root().substr(service_.root().rfind(':') + 1);
  }

  // A notice is a single pane of width -1, the same width as the last of the three panes with the
  // file facts. Comparing the whole list also proves that no other pane is left.
  std::vector<StatusPane> notice(const Text& text) const { return {{text, -1}}; }

  ServiceStandIn service_;
  HeldAnswers answers_;
  testing::TempFolder folder_{"mirevo-share"};
  // Built from folder_, so it has to be declared after it.
  fs::path cookie_file_ = folder_ / "mirevo" / "Cookie.ini";
  WindowState state_;
  FakeWindow window_;
  Session session_{state_, window_, {}};
  // Empty until wire_resolver() fills it, because the endpoints differ between tests. Declared
  // last, it is destroyed first, while answers_ still exists.
  std::optional<ShareResolver> resolver_;
};

class NormalShare : public ShareResolution, public ::testing::WithParamInterface<const char*> {};

TEST_P(NormalShare, KeepsTheMirrorsAndFillsTheStatusBarAndTheResult) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=saved"));
  decode(GetParam());
  const ShareNotices& notices = share_notices();
  // The window holds GB18030 text while this source is UTF-8, so the expected name is converted
  // before the comparison.
  EXPECT_EQ(window_.status,
            (std::vector<StatusPane>{{notices.file_name + gb18030_from_utf8("年度报告 2009.rar"), 190},
                                     {notices.file_size + "12.5MB", 120},
                                     {notices.upload_time + "2009-06-01 12:00:05", -1}}));
  EXPECT_EQ(state_.share_mirrors.telecom, telecom_second);  // the later telecom entry wins
  EXPECT_EQ(state_.share_mirrors.unicom, unicom);
  EXPECT_EQ(state_.share_mirrors.backup, backup);
  // What "立即下载" gives the mirrors: the page as referrer, and the login to the service alone.
  EXPECT_EQ(state_.share_page, service_.share_address(GetParam()));
  EXPECT_EQ(state_.share_service.web_root, service_.endpoints().web_root);
  EXPECT_EQ(state_.share_login, "sid=saved");
  EXPECT_EQ(window_.result, telecom_second);
  EXPECT_EQ(window_.clipboard, telecom_second);  // the dispatcher's own last step ran
  EXPECT_EQ(state_.last_seen_text, telecom_second);

  const auto gets = requests_to("GET");
  // One request for the page and one for the mirror addresses. With a saved login that works,
  // neither a login post nor a repeated page request may appear.
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[1].target, "/?ct=pickcode&ac=download&pickcode=abc123&key=7f3e");
  EXPECT_EQ(window_.login_windows_shown, 0);
}

INSTANTIATE_TEST_SUITE_P(BothQuotings, NormalShare, ::testing::Values("normal", "single"));

struct StoppedCase {
  const char* page;
  Text notice;
};
// Lets the test framework print the page name for a failing case instead of the raw bytes of the
// struct.
void PrintTo(const StoppedCase& c, std::ostream* out) { *out << c.page; }

class StoppedShare : public ShareResolution, public ::testing::WithParamInterface<StoppedCase> {};

TEST_P(StoppedShare, IsReportedAndChangesNothingElse) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=keep"));
  // Recognisable old values stand in the places that a successful resolution overwrites, so a stop
  // that comes after a partial write would show.
  state_.share_page = "old page";
  state_.share_mirrors.telecom = "old telecom";
  state_.share_facts.file_name = "old name";
  window_.result = "old result";
  decode(GetParam().page);
  EXPECT_EQ(window_.status, notice(GetParam().notice));
  EXPECT_EQ(state_.share_page, "old page") << "the kept mirrors are no longer the kept page's";
  EXPECT_EQ(state_.share_mirrors.telecom, "old telecom");
  EXPECT_EQ(state_.share_facts.file_name, "old name");
  EXPECT_EQ(window_.result, "old result");
  EXPECT_FALSE(window_.clipboard_holds_text);  // no copy after an early stop
  // The page request itself. Neither an address query nor a login may follow a page that ends the
  // resolution.
  EXPECT_EQ(service_.requests().size(), 1u);
  EXPECT_EQ(window_.login_windows_shown, 0);
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=keep");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedShare,
                         ::testing::Values(StoppedCase{"expired", share_notices().expired},
                                           StoppedCase{"missing", share_notices().missing},
                                           // A proxy's error page is no guest page: no login window.
                                           StoppedCase{"unavailable", share_notices().not_share_page}));

TEST_F(ShareResolution, AGuestLogsInAndTheSecondTrySucceeds) {
  // The account loses its outer spaces and the password is form-encoded: @ becomes %40, & becomes
  // %26, = becomes %3D and the inner space becomes +. Left as they are, & and = would split the
  // password into further form fields.
  service_.accepted_login_body = login_body("user%40example.com", "p%26ss%3Dw0rd+1");
  log_in_as(" user@example.com ", "p&ss=w0rd 1");
  decode("locked");

  EXPECT_EQ(window_.login_windows_shown, 1);
  // No cookie file was written beforehand, so this content comes from the login answer.
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=good; uid=7");
  EXPECT_EQ(window_.result, telecom_second);
  EXPECT_EQ(window_.clipboard, telecom_second);
  EXPECT_EQ(state_.login_attempts, 1);
  EXPECT_EQ(state_.login_in_progress, false);

  const auto posts = requests_to("POST");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].target, "/?ac=login");
  const auto gets = requests_to("GET");
  ASSERT_EQ(gets.size(), 3u);  // guest page, page again with the saved cookies, address query
  EXPECT_EQ(gets[0].cookie, "");
  EXPECT_EQ(gets[1].cookie, "sid=good; uid=7");
  EXPECT_EQ(gets[2].cookie, "sid=good; uid=7");
}

// Without a prepared entry the fake login window counts as closed. Unlike the pages that stop
// early, a guest page does replace the kept file facts, and a fact it does not supply becomes
// empty instead of keeping the value of an earlier share.
TEST_F(ShareResolution, AGuestPageOverwritesTheFileFactsFirst) {
  state_.share_facts.upload_time = "old time";
  decode("guest");
  EXPECT_EQ(state_.share_facts.file_name, gb18030_from_utf8("年度报告 2009.rar"));
  EXPECT_EQ(state_.share_facts.upload_time, "");
  EXPECT_EQ(state_.last_seen_text, service_.share_address("guest"));
}

TEST_F(ShareResolution, TheAddressCountsAsSeenWhileTheLoginWindowIsOpen) {
  // The starting value tells a window that never opened from one that opened while no text had
  // been recorded.
  Text seen_while_open = "not asked";
  window_.on_login_window = [&] {
    seen_while_open = state_.last_seen_text;
    return std::nullopt;
  };
  decode("guest");
  EXPECT_EQ(seen_while_open, service_.share_address("guest"));
}

TEST_F(ShareResolution, TheWindowSaysWhatItWaitsForDuringTheExchange) {
  // Set before the decode; otherwise the answer could replace the waiting notice before the test
  // looks at it.
  answers_.hold = true;
  decode("normal");
  ASSERT_TRUE(answers_.wait_for(1));
  EXPECT_EQ(window_.status, notice(gb18030_from_utf8(" 提示：正在获取分享页，请稍候...")));
  answers_.let_through(service_.share_address("normal"));
  EXPECT_EQ(window_.result, telecom_second);
  EXPECT_EQ(window_.status.size(), 3u) << "the file facts replace the waiting notice";
}

TEST_F(ShareResolution, EachAnswerLeadsToTheNextExchange) {
  service_.accepted_login_body = login_body("user%40example.com", "secret");
  log_in_as("user@example.com", "secret");
  answers_.hold = true;
  decode("locked");
  // Pairs the notice shown during an exchange with the name its answer waits under. The sequence
  // is guest page, login post, then the page again with the new cookies; the address query belongs
  // to the third exchange and has no entry of its own.
  const std::vector<std::pair<Text, Text>> waits_for{
      {gb18030_from_utf8(" 提示：正在获取分享页，请稍候..."), service_.share_address("locked")},
      {gb18030_from_utf8(" 提示：正在登录，请稍候..."), "login"},
      {gb18030_from_utf8(" 提示：正在获取分享页，请稍候..."), service_.share_address("locked")}};
  for (const auto& [shown, exchange] : waits_for) {
    // Holds in later rounds because the next exchange starts inside let_through(), before that
    // call returns.
    ASSERT_EQ(answers_.in_flight(), 1u) << "one exchange at a time";
    ASSERT_TRUE(answers_.wait_for(1));
    EXPECT_EQ(window_.status, notice(shown));
    answers_.let_through(exchange);
  }
  EXPECT_EQ(answers_.in_flight(), 0u);
  EXPECT_EQ(window_.result, telecom_second);
  EXPECT_EQ(window_.clipboard, telecom_second);
}

TEST_F(ShareResolution, ANewerDecodeDuringTheExchangeKeepsItsResult) {
  window_.result = "earlier";
  answers_.hold = true;
  decode("normal");
  // A link handed over meanwhile is decoded and shown.
  window_.input = "thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
  // A link of this kind needs no exchange and is finished when the call returns. The share answer
  // that is still held is out of date from here on.
  decode_link(session_);
  EXPECT_EQ(window_.result, "http://example/a.zip");
  ASSERT_TRUE(answers_.wait_for(1));
  answers_.let_through(service_.share_address("normal"));
  EXPECT_EQ(window_.result, "http://example/a.zip");
  EXPECT_EQ(window_.clipboard, "http://example/a.zip");
  EXPECT_EQ(state_.share_mirrors.telecom, "") << "the late answer is not kept";
  EXPECT_TRUE(window_.status.empty());
}

TEST_F(ShareResolution, AShareAddressArrivingDuringTheExchangeWins) {
  answers_.hold = true;
  decode("normal");
  window_.input = service_.share_address("single");  // handed over meanwhile
  decode_link(session_);
  // The first exchange is not cancelled by the newer one. Both run to their end, and the outdated
  // answer is dropped when it is delivered.
  ASSERT_EQ(answers_.in_flight(), 2u);
  ASSERT_TRUE(answers_.wait_for(2));
  answers_.let_through(service_.share_address("single"));  // the later page's answer comes first
  answers_.let_through(service_.share_address("normal"));
  EXPECT_EQ(answers_.in_flight(), 0u);
  // Both pages lead to the same mirror, so the result box cannot tell them apart. The request
  // counts show that each page was fetched exactly once.
  EXPECT_EQ(requests_to("GET", "/file/single").size(), 1u);
  EXPECT_EQ(requests_to("GET", "/file/normal").size(), 1u);
  EXPECT_EQ(window_.result, telecom_second);
  EXPECT_EQ(window_.clipboard, telecom_second) << "the later page's result is copied like any other";
  EXPECT_EQ(state_.last_seen_text, telecom_second);
  EXPECT_EQ(window_.status.size(), 3u);
}

// Two things follow from a successful login: its cookies are stored and the page is fetched again.
// When a newer decode has taken over in the meantime, the first still happens and the second does
// not.
TEST_F(ShareResolution, ALoginTakenWhileANewerRequestStartedIsSavedButNotRetried) {
  service_.accepted_login_body = login_body("user%40example.com", "secret");
  log_in_as("user@example.com", "secret");
  answers_.hold = true;
  decode("locked");
  ASSERT_TRUE(answers_.wait_for(1));
  answers_.let_through(service_.share_address("locked"));  // the guest page, the login window, the post
  ASSERT_EQ(window_.login_windows_shown, 1);
  window_.input = "thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
  decode_link(session_);
  ASSERT_TRUE(answers_.wait_for(1));
  answers_.let_through("login");
  EXPECT_EQ(answers_.in_flight(), 0u) << "the page was fetched again";
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=good; uid=7");
  EXPECT_EQ(state_.login_attempts, 1);
  EXPECT_EQ(window_.result, "http://example/a.zip");
  EXPECT_TRUE(window_.status.empty()) << "the waiting notice went with the answer";
  EXPECT_EQ(state_.login_in_progress, false);
}

// A refused login fetches the page again all the same, finds a guest page and opens the next
// window. Three windows therefore give three posts and four page requests: the first one and one
// after each post.
TEST_F(ShareResolution, WrongCredentialsEndAtTheAttemptLimit) {
  service_.accepted_login_body = "nothing matches this";
  log_in_as("user@example.com", "wrong");
  write_cookie_file(cookie_file_, "sid=stale");
  decode("guest");

  EXPECT_EQ(window_.login_windows_shown, 3);
  EXPECT_EQ(state_.login_attempts, 3);
  EXPECT_EQ(requests_to("POST").size(), 3u);
  EXPECT_EQ(requests_to("GET").size(), 4u);
  EXPECT_EQ(window_.status, notice(share_notices().guest));
  EXPECT_EQ(window_.result, "");
  EXPECT_EQ(state_.login_in_progress, false);
  // The refused logins left no cookie behind: the saved one stays as it was.
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=stale");
  EXPECT_EQ(requests_to("POST").back().body, login_body("user%40example.com", "wrong"));
}

TEST_F(ShareResolution, ClosingTheLoginWindowSendsNothingAndChangesNothing) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=saved"));
  decode("guest");
  EXPECT_EQ(window_.login_windows_shown, 1);
  // An attempt is counted when an entry is posted, not when the window opens, so closing the
  // window uses up none of the allowed attempts.
  EXPECT_EQ(state_.login_attempts, 0);
  EXPECT_TRUE(requests_to("POST").empty());
  EXPECT_EQ(requests_to("GET").size(), 1u);
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=saved");
}

// The main window is active again after the login window was closed: its
// watcher does not take the copied address back into another login window.
TEST_F(ShareResolution, AClosedLoginWindowDoesNotComeBackFromTheClipboard) {
  // Only wired, not decoded: the clipboard check below has to start the resolution itself, and it
  // needs the monitor box that SetUp() turned off.
  wire_resolver(service_.endpoints());
  window_.monitor = true;
  // The copied text is once the bare address and once the address inside other words. The second
  // shows that the recorded text must also match when the address is merely part of what was
  // copied.
  for (const Text& copied : {service_.share_address("guest"), "see " + service_.share_address("guest")}) {
    SCOPED_TRACE(copied);
    window_.copy_to_clipboard(copied);
    // The counter runs on across both rounds, so each round compares with its own starting value.
    const int shown = window_.login_windows_shown;
    check_clipboard(session_, ClipboardCheck::if_monitoring);  // the activation that took it
    ASSERT_TRUE(answers_.settle());
    EXPECT_EQ(window_.login_windows_shown, shown + 1);
    check_clipboard(session_, ClipboardCheck::if_monitoring);  // the one after the close
    // Returns at once when the second check started nothing. Had it started an exchange, this
    // would wait for it, and the extra login window would be counted below.
    ASSERT_TRUE(answers_.settle());
    EXPECT_EQ(window_.login_windows_shown, shown + 1);
  }
  EXPECT_TRUE(requests_to("POST").empty());
  EXPECT_EQ(window_.status, notice(share_notices().guest));
  EXPECT_EQ(state_.login_in_progress, false);
}

TEST_F(ShareResolution, ClosingALaterLoginWindowStopsThereAndClearsTheTag) {
  service_.accepted_login_body = "nothing matches this";
  int shown = 0;
  // The first window gives an entry that is refused, and the second one is closed. That makes one
  // post and two page requests: the first fetch and the retry after the refused login.
  window_.on_login_window = [&shown]() -> std::optional<LoginEntry> {
    if (++shown > 1) return std::nullopt;  // the second window is closed
    return LoginEntry{"user@example.com", "wrong"};
  };
  decode("guest");
  EXPECT_EQ(window_.login_windows_shown, 2);
  EXPECT_EQ(state_.login_attempts, 1);
  EXPECT_EQ(requests_to("POST").size(), 1u);
  EXPECT_EQ(requests_to("GET").size(), 2u);
  EXPECT_EQ(window_.status, notice(share_notices().guest));
  EXPECT_EQ(state_.login_in_progress, false);
}

TEST_F(ShareResolution, NoLoginWindowOnceTheLimitIsReached) {
  // The attempt count lives in the window state, not in the resolver, so a new resolver does not
  // reset it. At the limit the guest notice appears straight after the single page request.
  state_.login_attempts = ShareResolver::login_attempt_limit;
  decode("guest");
  EXPECT_EQ(window_.login_windows_shown, 0);
  EXPECT_EQ(window_.status, notice(share_notices().guest));
  EXPECT_EQ(service_.requests().size(), 1u);
}

TEST_F(ShareResolution, ANetworkFailureIsNoGuestPage) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=keep"));
  ServiceEndpoints unreachable;
  unreachable.web_root = "http://127.0.0.1:" + std::to_string(closed_port());
  unreachable.login_url = unreachable.web_root + "/?ac=login";
  decode(unreachable, unreachable.web_root + "/file/normal");

  EXPECT_EQ(window_.status, notice(share_notices().network_failure));
  EXPECT_EQ(window_.login_windows_shown, 0);
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=keep");
}

TEST_F(ShareResolution, ALoginPostWithoutAnswerKeepsTheSavedLogin) {
  service_.answer_login_with_nothing = true;
  log_in_as("user@example.com", "secret");
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=saved"));
  decode("guest");
  // A post that gets no answer counts towards the limit just like a refused one, so the chain
  // still ends after three.
  EXPECT_EQ(requests_to("POST").size(), 3u);
  EXPECT_EQ(read_cookie_file(cookie_file_), "sid=saved");
}

// Each case runs a resolved share first, then one whose query fails.
struct FailedQueryCase {
  // Also used as the name of the test case, where the framework accepts only letters, digits and
  // underscores.
  const char* name;
  std::string answer;
};
void PrintTo(const FailedQueryCase& c, std::ostream* out) { *out << c.name; }

class FailedQuery : public ShareResolution, public ::testing::WithParamInterface<FailedQueryCase> {};

TEST_P(FailedQuery, LeavesNoEarlierMirrorBehind) {
  decode("normal");
  ASSERT_EQ(window_.result, telecom_second);
  // The first share has filled the clipboard and the recorded text. Both are reset so that the
  // checks below speak of the second decode alone.
  window_.clipboard_holds_text = false;
  state_.last_seen_text.clear();

  // Set after the first decode, which still needed the normal answer. The page of the second share
  // loads, but its query yields no mirrors. In contrast to an early stop, the earlier mirrors and
  // the result are then emptied, so no address of the previous share stays behind under the new
  // one.
  service_.query_answer = GetParam().answer;
  decode("single");
  EXPECT_EQ(window_.status, notice(share_notices().no_mirrors));
  EXPECT_EQ(state_.share_mirrors.telecom, "");
  EXPECT_EQ(state_.share_mirrors.unicom, "");
  EXPECT_EQ(state_.share_mirrors.backup, "");
  EXPECT_EQ(window_.result, "");
  EXPECT_FALSE(window_.clipboard_holds_text);
  EXPECT_EQ(state_.last_seen_text, "");
  EXPECT_EQ(window_.login_windows_shown, 0);
}

// Covers an empty body, valid JSON with an empty list, and a body that is not JSON. All three must
// end in the same notice.
INSTANTIATE_TEST_SUITE_P(Cases, FailedQuery,
                         ::testing::Values(FailedQueryCase{"NoAnswer", ""},
                                           FailedQueryCase{"NoMirrorListed", R"({"state":false,"data":[]})"},
                                           FailedQueryCase{"NotTheQueryAnswer", "<html>503</html>"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShareResolution, MirrorsTheAnswerDoesNotListAreEmpty) {
  decode("normal");
  // Lists a single entry, which fills both unicom and backup; its escaped slashes \/ are read as
  // plain ones. The telecom address from the first decode must go, and the result box, which shows
  // the telecom mirror, becomes empty even though another mirror is known.
  service_.query_answer = R"({"data":[{"url":"http:\/\/mirror-u.example\/x","desc":"\u8054\u901a"}]})";
  decode("normal");
  EXPECT_EQ(state_.share_mirrors.telecom, "");
  EXPECT_EQ(state_.share_mirrors.unicom, "http://mirror-u.example/x");
  EXPECT_EQ(state_.share_mirrors.backup, "http://mirror-u.example/x");
  EXPECT_EQ(window_.result, "");
  ASSERT_EQ(window_.status.size(), 3u);  // the file facts
  EXPECT_EQ(window_.status[0].width, 190);
}

TEST_F(ShareResolution, TheSavedLoginReachesTheQueryAfterARestart) {
  service_.query_needs_login = true;
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=good"));
  decode("locked");
  EXPECT_EQ(window_.result, telecom_second);
  const auto gets = requests_to("GET");
  ASSERT_EQ(gets.size(), 2u);
  EXPECT_EQ(gets[0].cookie, "sid=good");
  EXPECT_EQ(gets[1].cookie, "sid=good");
  EXPECT_EQ(window_.login_windows_shown, 0);
}

TEST_F(ShareResolution, AQueryAddressLeadingToAnotherHostGetsNoCookies) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=from-file"));
  ServiceStandIn elsewhere;
  const std::string other_host = elsewhere.root().substr(std::string("http://").size());
  service_.add_page("hostile", "file_name: 'x', $.ajax({url: \"@" + other_host +
                                   "/?ct=pickcode&ac=download\", success: function(r)");
  decode("hostile");
  const auto pages = requests_to("GET", "/file/hostile");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].cookie, "sid=from-file");
  // Wherever the request routine takes such an address, the saved login goes
  // nowhere but to the page.
  for (const auto& seen : elsewhere.requests()) EXPECT_EQ(seen.cookie, "") << seen.target;
  for (const auto& seen : service_.requests()) {
    // The page is the one request that may carry the saved login, as checked above; any other
    // request to the service must come without it.
    if (seen.target != "/file/hostile") {
      EXPECT_EQ(seen.cookie, "") << seen.target;
    }
  }
}

TEST_F(ShareResolution, SavedCookiesGoToTheServiceAlone) {
  ASSERT_TRUE(write_cookie_file(cookie_file_, "sid=from-file"));
  ServiceStandIn elsewhere;
  // The address was edited by hand after the clipboard watcher had classified it.
  window_.monitor = true;
  state_.scheme_prefixes = recognised_prefixes(service_.endpoints().web_root);
  // The state still says share page while the box holds an address on another host. The cookies
  // must therefore depend on the address itself and not on the recorded scheme.
  state_.current_scheme = share_page_entry;
  decode(service_.endpoints(), elsewhere.share_address("normal"));
  // Makes sure that the other host was really asked; without a request the cookie check would
  // prove nothing.
  ASSERT_FALSE(elsewhere.requests().empty());
  EXPECT_EQ(elsewhere.requests()[0].cookie.find("from-file"), std::string::npos);

  // The counterpart: with the same cookie file, the service's own page does receive the login.
  decode(service_.endpoints(), service_.share_address("normal"));
  const auto pages = requests_to("GET", "/file/normal");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].cookie, "sid=from-file");
}

}  // namespace
}  // namespace mirevo
