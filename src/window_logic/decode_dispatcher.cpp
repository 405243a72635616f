#include "window_logic/decode_dispatcher.h"

#include <algorithm>

#include "core/charset.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "window_logic/request.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// The balloon's stem points at this offset from the window's outer top-left corner.
constexpr int balloon_dx = 133;
constexpr int balloon_dy = 116;

bool is_share_page_scheme(const AppState& state) {
  return state.scheme_prefixes.size() >= share_page_entry &&
         state.current_scheme == state.prefix(share_page_entry);
}

void show_encode_hint(WindowPort& window) {
  const ScreenPoint corner = window.window_position();
  window.show_balloon({corner.x + balloon_dx, corner.y + balloon_dy},
                      gbk_from_utf8("选择相应按钮转化为专用链"));
}

bool resolve_share_page_or_explain(Session& session) {
  if (session.resolve_share_page) return session.resolve_share_page(session);
  session.window.show_notice(gbk_from_utf8(" 提示：本版本暂不能解析分享页地址..."));
  return false;
}

// A link that holds no address leaves its line of the result empty; the bar
// says why until a decode gives every link its address.
void show_whether_an_address_is_missing(WindowPort& window, bool missing) {
  const Text notice = gbk_from_utf8(" 提示：这个链接里没有下载地址。");
  if (missing) {
    window.show_notice(notice);
  } else {
    window.clear_notice(notice);
  }
}

// Returns false when the final copy step must not follow.
bool run_scheme_action(Session& session, const Request& request) {
  const Text& scheme = session.state.current_scheme;
  WindowPort& window = session.window;
  if (const LinkScheme* special = scheme_with_prefix(scheme)) {
    const Text input = window.input_text();
    // Decoding runs pending events, which may start a newer request.
    const std::vector<Text> addresses = decode_special_links(input);
    // A text without any prefix goes to the scheme found last, as it always did.
    const Text result = addresses.empty() ? special->decode(input) : join_lines(addresses);
    if (request.superseded()) return false;
    window.set_result_text(result);
    show_whether_an_address_is_missing(
        window, result.empty() || std::any_of(addresses.begin(), addresses.end(),
                                              [](const Text& address) { return address.empty(); }));
    return true;
  }
  if (is_share_page_scheme(session.state)) return resolve_share_page_or_explain(session);
  if (scheme == http_prefix || scheme == ftp_prefix) {
    // The result box holds an earlier result, not this address's: copying it
    // would replace what the user just copied.
    show_encode_hint(window);
    return false;
  }
  return true;
}

// The input box gets the found link, and current_scheme its scheme.
void take_recognised_link(Session& session, const Request& request, std::string_view text,
                          const RecognisedLink& found) {
  AppState& state = session.state;
  // Reading the links decodes them, which runs pending events; a request
  // started meanwhile owns the input box now.
  const std::vector<FoundLink> links =
      found.entry <= flashgetx_entry ? find_special_links(text) : std::vector<FoundLink>{};
  if (request.superseded()) return;
  if (links.empty()) {
    state.current_scheme = state.prefix(found.entry);
    session.window.set_input_text(found.link);
    return;
  }
  // Every special link of the text, one per line, in their order.
  state.current_scheme = Text(links.front().scheme->prefix);
  std::vector<Text> cleaned;
  cleaned.reserve(links.size());
  for (const FoundLink& link : links) cleaned.push_back(link_on_one_line(link));
  session.window.set_input_text(join_lines(cleaned));
}

// The decode button's work, as part of the given request.
void decode_input(Session& session, const Request& request) {
  if (!session.window.monitor_ticked()) {
    const Text input = session.window.input_text();
    if (const auto found = find_recognised_link(session.state.scheme_prefixes, input))
      take_recognised_link(session, request, input, *found);
  }
  if (run_scheme_action(session, request) && !request.superseded()) copy_result_if_asked(session);
}

}  // namespace

void copy_result_if_asked(Session& session) {
  const Text result = session.window.result_text();
  if (result.empty() || !session.window.auto_copy_ticked()) return;
  session.window.set_clipboard_text(result);
  session.state.last_seen_text = result;
}

void decode_link(Session& session) { decode_input(session, Request(session.state)); }

bool decode_recognised_link(Session& session, std::string_view text) {
  const auto found = find_recognised_link(session.state.scheme_prefixes, text);
  if (!found) return false;
  const Request request(session.state);
  take_recognised_link(session, request, text, *found);
  decode_input(session, request);
  return true;
}

}  // namespace mirevo
