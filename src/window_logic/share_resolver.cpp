#include "window_logic/share_resolver.h"

#include "core/charset.h"
#include "share/cookie_file.h"
#include "share/login_form.h"
#include "share/service_login.h"
#include "share/share_notices.h"
#include "share/share_resolution.h"
#include "window_logic/decode_dispatcher.h"

namespace mirevo {
namespace {

const Text& fetching_notice() {
  static const Text notice = gbk_from_utf8(" 提示：正在获取分享页，请稍候...");
  return notice;
}

const Text& logging_in_notice() {
  static const Text notice = gbk_from_utf8(" 提示：正在登录，请稍候...");
  return notice;
}

void keep_facts(AppState& state, const ShareFacts& facts) {
  state.slot(ShareSlot::file_name) = facts.file_name;
  state.slot(ShareSlot::file_size) = facts.file_size;
  state.slot(ShareSlot::upload_time) = facts.upload_time;
}

void keep_mirrors(AppState& state, const ShareMirrors& mirrors) {
  state.slot(ShareSlot::telecom) = mirrors.telecom;
  state.slot(ShareSlot::unicom) = mirrors.unicom;
  state.slot(ShareSlot::backup) = mirrors.backup;
}

void show_facts(WindowPort& window, const ShareFacts& facts) {
  const ShareNotices& notices = share_notices();
  window.status_clear();
  window.status_add_pane(notices.file_name + facts.file_name, 190);
  window.status_add_pane(notices.file_size + facts.file_size, 120);
  window.status_add_pane(notices.upload_time + facts.upload_time, -1);
}

// An outcome without a share page (network failure, expired, missing, another
// page) leaves the slots and the result box as they were.
void show(Session& session, const ShareOutcome& outcome) {
  AppState& state = session.state;
  WindowPort& window = session.window;
  if (outcome.has_facts()) keep_facts(state, outcome.facts);
  if (outcome.result == ShareResult::resolved || outcome.result == ShareResult::no_mirrors) {
    // Every query replaces all three mirrors: none of an earlier share's stays behind.
    keep_mirrors(state, outcome.mirrors);
    window.set_result_text(state.slot(ShareSlot::telecom));
  }
  if (outcome.result == ShareResult::resolved) {
    show_facts(window, outcome.facts);
  } else {
    window.show_notice(notice_for(outcome.result));
  }
}

}  // namespace

ShareResolver::ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file)
    : endpoints_(std::move(endpoints)), cookie_file_(std::move(cookie_file)) {}

std::function<bool(Session&)> ShareResolver::hook() {
  return [this](Session& session) { return resolve_share_page(session); };
}

bool ShareResolver::resolve_share_page(Session& session) {
  // A share page reached while one is being resolved (a hand-over, an
  // activation) starts no second exchange; it is resolved after this one,
  // whose late answer it supersedes.
  if (resolving_) {
    another_waiting_ = true;
    return false;
  }
  resolving_ = true;
  bool resolved = resolve_in_turns(session);
  while (another_waiting_) {
    another_waiting_ = false;
    resolved = resolve_in_turns(session);
    // The decode that brought it ended when it found this one running, and the
    // one that started this resolution has been overtaken: the copy is made here.
    if (resolved) copy_result_if_asked(session);
  }
  resolving_ = false;
  return resolved;
}

bool ShareResolver::resolve_in_turns(Session& session) {
  AppState& state = session.state;
  WindowPort& window = session.window;
  bool logged_in = false;
  bool current = true;  // no newer request came while an exchange ran
  ShareResult result = ShareResult::network_failure;
  for (;;) {
    const Text address = window.input_text();
    const Text cookies = read_cookie_file(cookie_file_);
    ShareOutcome outcome;
    current =
        exchange(session, fetching_notice(), [&] { outcome = resolve_share(address, cookies, endpoints_); });
    if (!current) break;
    show(session, outcome);
    result = outcome.result;
    if (result != ShareResult::guest || state.login_attempts >= login_attempt_limit) break;
    // Seen before the window opens: an activation while it is open must not
    // fetch the page again and open another one.
    state.last_seen_text = window.input_text();
    const bool pressed = window.run_login_window();
    if (!pressed) {
      // Closed without its button, it sends nothing and changes no login. The
      // main window is active again, and its clipboard watcher must not take
      // the same clipboard text into yet another login window.
      if (window.clipboard_has_text()) state.last_seen_text = window.clipboard_text();
      break;
    }
    logged_in = true;
    current = log_in(session);
    ++state.login_attempts;
    if (!current) break;
  }
  // The login button's tag kept the clipboard watcher away until the last try was shown.
  if (logged_in) window.set_decode_tag({});
  return current && result == ShareResult::resolved;
}

bool ShareResolver::log_in(Session& session) {
  AppState& state = session.state;
  state.login_url = endpoints_.login_url;
  state.login_body = login_form_body(state.login_account, state.login_password, endpoints_);
  const Text body = state.login_body;
  LoginAnswer answer;
  // The answer is kept even when a newer request came meanwhile: the service
  // has taken the login, and its cookies belong in the file.
  const bool current = exchange(session, logging_in_notice(), [&] { answer = post_login(body, endpoints_); });
  state.login_response = answer.response;
  if (answer.worth_saving()) write_cookie_file(cookie_file_, answer.cookie_text);
  if (current) session.window.status_clear();
  return current;
}

bool ShareResolver::exchange(Session& session, const Text& notice, const std::function<void()>& work) {
  WindowPort& window = session.window;
  window.show_notice(notice);
  const std::uint64_t newest_before = session.state.newest_request;
  window.keep_painting_while(work);
  if (session.state.newest_request == newest_before) return true;
  // A newer request ran meanwhile and has shown its own result: this answer
  // is out of date. Only the waiting notice, if still shown, goes.
  window.clear_notice(notice);
  return false;
}

}  // namespace mirevo
