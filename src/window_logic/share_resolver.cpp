#include "window_logic/share_resolver.h"

#include "share/cookie_file.h"
#include "share/login_form.h"
#include "share/share_notices.h"
#include "share/share_page.h"
#include "web/http_request.h"
#include "web/response_text.h"
#include "web/system_cookie.h"
#include "web/url.h"
#include "window_logic/decode_dispatcher.h"

namespace mirevo {
namespace {

constexpr std::string_view mirror_pattern = R"re(url":"(.+?)","desc":"(.+?)")re";
// The JSON escapes of 电信 (telecom) and 联通 (unicom) once backslashes are gone.
constexpr std::string_view telecom = "u7535u4fe1";
constexpr std::string_view unicom = "u8054u901a";

}  // namespace

ShareResolver::ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file)
    : endpoints_(std::move(endpoints)), cookie_file_(std::move(cookie_file)) {
  // Compiled once: the pattern never changes, and compiling it cost more than matching.
  link_regex_.compile(Text(mirror_pattern));
}

std::function<bool(Session&)> ShareResolver::hook() {
  return [this](Session& session) { return resolve_share_page(session); };
}

bool ShareResolver::resolve_share_page(Session& session) {
  AppState& state = session.state;
  WindowPort& window = session.window;
  const ShareNotices& notices = share_notices();

  const Text address = window.input_text();
  HttpRequest page_request;
  page_request.url = address;
  page_request.cookies = cookie_text_for(address);
  const Bytes body = http_request(page_request);
  // No page at all is a network failure, not a guest page: no login window,
  // and the saved login stays as it is.
  if (body.empty()) {
    window.show_notice(notices.network_failure);
    return false;
  }
  const SharePage page = read_share_page(utf8_to_gbk(body));
  if (page.state == ShareState::expired) {
    window.show_notice(notices.expired);
    return false;
  }
  if (page.state == ShareState::missing) {
    window.show_notice(notices.missing);
    return false;
  }
  state.slot(ShareSlot::file_name) = page.file_name;
  state.slot(ShareSlot::file_size) = page.file_size;
  state.slot(ShareSlot::upload_time) = page.upload_time;
  if (page.state == ShareState::guest) {
    take_guest_path(session);
    return false;
  }

  HttpRequest query;
  query.url = endpoints_.web_root + page.query_address;
  // Addresses arrive with their slashes escaped: drop every backslash.
  take_mirror_addresses(state, replace_every(bytes_to_text(http_request(query)), "\\"));

  window.status_clear();
  window.status_add_pane(notices.file_name + state.slot(ShareSlot::file_name), 190);
  window.status_add_pane(notices.file_size + state.slot(ShareSlot::file_size), 120);
  window.status_add_pane(notices.upload_time + state.slot(ShareSlot::upload_time), -1);
  window.set_result_text(state.slot(ShareSlot::telecom));
  return true;
}

Text ShareResolver::cookie_text_for(const Text& address) const {
  // The login cookies go to the service alone, never to an address edited to another host.
  if (url_host(address, true) != endpoints_.web_host()) return {};
  return read_cookie_file(cookie_file_);
}

void ShareResolver::take_mirror_addresses(AppState& state, const Text& response) {
  const int count = link_regex_.execute(response);
  for (int i = 1; i <= count; ++i) {
    const Text description = link_regex_.submatch_text(i, 2);
    if (description == telecom) state.slot(ShareSlot::telecom) = link_regex_.submatch_text(i, 1);
    if (description == unicom) state.slot(ShareSlot::unicom) = link_regex_.submatch_text(i, 1);
    state.slot(ShareSlot::backup) = link_regex_.submatch_text(i, 1);
  }
}

void ShareResolver::take_guest_path(Session& session) {
  AppState& state = session.state;
  WindowPort& window = session.window;
  window.show_notice(share_notices().guest);
  if (state.login_attempts >= login_attempt_limit) return;

  // The post goes out even when the window was closed without the button: it
  // then carries the account and password of the last press.
  // Seen before the window opens: an activation while it is open must not
  // fetch the page again and open another one.
  state.last_seen_text = window.input_text();
  window.run_login_window();
  state.login_url = endpoints_.login_url;
  state.login_body = login_form_body(state.login_account, state.login_password, endpoints_);
  HttpRequest post;
  post.url = state.login_url;
  post.method = "POST";
  post.post_body = state.login_body;
  const Bytes response = http_request(post);
  state.login_response = utf8_to_gbk(response);
  // A post that got no answer changed nothing at the service: keep the saved login.
  if (!response.empty()) {
    write_cookie_file(cookie_file_, get_system_cookie(endpoints_.cookie_domain()));
  }
  window.status_clear();

  if (window.decode_tag() != login_pressed_tag) return;
  ++state.login_attempts;
  decode_link(session);
  window.set_decode_tag({});
}

}  // namespace mirevo
