#include "window_logic/share_resolver.h"

#include "share/cookie_file.h"
#include "share/login_form.h"
#include "share/service_login.h"
#include "share/share_notices.h"
#include "share/share_resolution.h"

namespace mirevo {
namespace {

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
  AppState& state = session.state;
  WindowPort& window = session.window;
  bool logged_in = false;
  ShareResult result;
  for (;;) {
    const ShareOutcome outcome =
        resolve_share(window.input_text(), read_cookie_file(cookie_file_), endpoints_);
    show(session, outcome);
    result = outcome.result;
    if (result != ShareResult::guest || state.login_attempts >= login_attempt_limit) break;
    const bool pressed = window.run_login_window();
    state.last_seen_text = window.input_text();
    if (!pressed) {
      // Closed without its button, it sends nothing and changes no login. The
      // main window is active again, and its clipboard watcher must not take
      // the same clipboard text into yet another login window.
      if (window.clipboard_has_text()) state.last_seen_text = window.clipboard_text();
      break;
    }
    log_in(session);
    logged_in = true;
    ++state.login_attempts;
  }
  // The login button's tag kept the clipboard watcher away until the last try was shown.
  if (logged_in) window.set_decode_tag({});
  return result == ShareResult::resolved;
}

void ShareResolver::log_in(Session& session) {
  AppState& state = session.state;
  state.login_url = endpoints_.login_url;
  state.login_body = login_form_body(state.login_account, state.login_password, endpoints_);
  const LoginAnswer answer = post_login(state.login_body, endpoints_);
  state.login_response = answer.response;
  if (answer.worth_saving()) write_cookie_file(cookie_file_, answer.cookie_text);
  session.window.status_clear();
}

}  // namespace mirevo
