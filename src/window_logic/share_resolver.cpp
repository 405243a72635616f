#include "window_logic/share_resolver.h"

#include "core/shown_text.h"
#include "share/cookie_file.h"
#include "share/login_form.h"
#include "share/share_notices.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

Text fetching_notice() { return shown_text("Notices", " 提示：正在获取分享页，请稍候..."); }

Text logging_in_notice() { return shown_text("Notices", " 提示：正在登录，请稍候..."); }

void show_facts(WindowPort& window, const ShareFacts& facts) {
  const ShareNotices notices = share_notices();
  window.show_status({{notices.file_name + facts.file_name, 190},
                      {notices.file_size + facts.file_size, 120},
                      {notices.upload_time + facts.upload_time, -1}});
}

// An outcome without a share page (network failure, expired, missing, another
// page) leaves the kept mirrors and the result box as they were.
// What a page was fetched with: its address, the service and the login.
struct Fetched {
  const Text& page;
  const ServiceEndpoints& service;
  const Text& login;
};

void show(Session& session, const Fetched& fetched, const ShareOutcome& outcome) {
  WindowState& state = session.state;
  WindowPort& window = session.window;
  if (outcome.has_facts()) state.share_facts = outcome.facts;
  if (outcome.result == ShareResult::resolved || outcome.result == ShareResult::no_mirrors) {
    // Every query replaces all three mirrors: none of an earlier share's stays behind.
    state.share_page = fetched.page;
    state.share_service = fetched.service;
    state.share_login = fetched.login;
    state.share_mirrors = outcome.mirrors;
    show_result(session, state.share_mirrors.telecom);
  }
  if (outcome.result == ShareResult::resolved) {
    show_facts(window, outcome.facts);
  } else {
    window.show_notice(notice_for(outcome.result));
  }
}

}  // namespace

// One share page's run of exchanges, from the page to its last answer.
struct ShareResolver::Resolution {
  Session& session;
  Request request;
  Text page;
  ShareResolved done;
  Text login{};            // the saved login's cookies the page was last fetched with
  bool logged_in = false;  // the login button was pressed during this run

  // True when a newer request started while the exchange ran: its answer is
  // then not shown, and the run ends. Only the waiting notice, if still
  // shown, goes.
  bool overtaken(const Text& notice) {
    if (!request.superseded()) return false;
    session.window.clear_notice(notice);
    end_login();
    return true;
  }

  // The login kept the clipboard watcher away until the last try was shown.
  void end_login() {
    if (logged_in) session.state.login_in_progress = false;
    logged_in = false;
  }

  void end(bool resolved) {
    end_login();
    if (!request.superseded() && done) done(resolved);
  }
};

ShareResolver::ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file,
                             ServiceExchanges exchanges)
    : endpoints_(std::move(endpoints)),
      cookie_file_(std::move(cookie_file)),
      exchanges_(std::move(exchanges)) {}

ShareResolverHook ShareResolver::hook() {
  return [this](Session& session, const Request& request, const Text& page, ShareResolved done) {
    resolve_share_page(session, request, page, std::move(done));
  };
}

void ShareResolver::resolve_share_page(Session& session, const Request& request, Text page,
                                       ShareResolved done) {
  fetch_page(std::make_shared<Resolution>(Resolution{session, request, std::move(page), std::move(done)}));
}

void ShareResolver::fetch_page(const Run& run) {
  WindowPort& window = run->session.window;
  window.show_notice(fetching_notice());
  run->login = read_cookie_file(cookie_file_);
  exchanges_.resolve_share(run->page, run->login, endpoints_, [this, run](const ShareOutcome& outcome) {
    if (!run->overtaken(fetching_notice())) take_outcome(run, outcome);
  });
}

void ShareResolver::take_outcome(const Run& run, const ShareOutcome& outcome) {
  Session& session = run->session;
  show(session, {run->page, endpoints_, run->login}, outcome);
  const bool offer_login = outcome.result == ShareResult::guest &&
                           session.state.login_attempts < login_attempt_limit && !login_window_open_;
  if (!offer_login) {
    run->end(outcome.result == ShareResult::resolved);
    return;
  }
  // Seen before the window opens: an activation while it is open must not
  // fetch the page again and open another one.
  session.state.last_seen_text = run->page;
  login_window_open_ = true;
  session.window.open_login_window([this, run](std::optional<LoginEntry> entry) {
    login_window_open_ = false;
    take_login_answer(run, std::move(entry));
  });
}

void ShareResolver::take_login_answer(const Run& run, std::optional<LoginEntry> entry) {
  Session& session = run->session;
  if (!entry) {
    // Closed without its button, it sends nothing and changes no login. The
    // main window is active again, and its clipboard watcher must not take
    // the same clipboard text into yet another login window.
    if (session.window.clipboard_has_text()) session.state.last_seen_text = session.window.clipboard_text();
    run->end(false);
    return;
  }
  session.state.login = std::move(*entry);
  session.state.login_in_progress = true;
  run->logged_in = true;
  log_in(run);
}

void ShareResolver::log_in(const Run& run) {
  const LoginEntry& login = run->session.state.login;
  run->session.window.show_notice(logging_in_notice());
  exchanges_.post_login(login_form_body(login.account, login.password, endpoints_), endpoints_,
                        [this, run](const LoginAnswer& answer) {
                          // Kept even when a newer request came meanwhile: the service has taken
                          // the login, and its cookies belong in the file.
                          if (answer.worth_saving()) write_cookie_file(cookie_file_, answer.cookie_text);
                          ++run->session.state.login_attempts;
                          if (run->overtaken(logging_in_notice())) return;
                          run->session.window.show_status({});
                          fetch_page(run);
                        });
}

}  // namespace mirevo
