#include "window_logic/encode_buttons.h"

#include "links/link_reader.h"
#include "links/schemes.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/off_loop.h"
#include "window_logic/shown_boxes.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// One link for each non-empty line; a line holding special links gives the
// links of the addresses they carry, so that a Thunder link becomes a QQ
// Whirlwind link and not a link wrapped in a link.
Text links_for(std::string_view input, const LinkScheme& scheme) {
  const auto build = [&scheme](std::string_view address) { return link_for_address(scheme, address); };
  const std::vector<Text> lines = non_empty_lines(input);
  if (lines.empty()) return build(input);
  std::vector<Text> links;
  for (const Text& line : lines) {
    const std::vector<Text> carried = address_texts(read_links(line));
    if (carried.empty()) links.push_back(build(line));
    for (const Text& address : carried) links.push_back(build(address));
  }
  return join_lines(links);
}

// Encodes what the input box holds now, as part of the given request.
// The scheme is an entry of the static scheme table: it outlives every request.
void encode_input(Session& session, const Request& request, const LinkScheme& scheme) {
  Text input = input_of(session);
  const std::size_t size = input.size();
  read_then<Text>(
      session.window, size, [input = std::move(input), &scheme] { return links_for(input, scheme); },
      [&session, request](Text& links) {
        if (request.superseded()) return;
        show_result(session, links);
        if (!links.empty() && session.window.auto_copy_ticked()) session.window.set_clipboard_text(links);
      });
}

void encode_with(Session& session, const LinkScheme& scheme) {
  show_result(session, {});
  // An empty input box means "take the address from the clipboard": the
  // encoding then follows the decode of what it took, as part of its request.
  if (input_of(session).empty() &&
      check_clipboard(session, ClipboardCheck::always, [&session, &scheme](const Request& request) {
        encode_input(session, request, scheme);
      }))
    return;
  encode_input(session, Request(session.state), scheme);
}

}  // namespace

void encode_thunder(Session& session) { encode_with(session, *scheme_named("thunder")); }
void encode_flashget(Session& session) { encode_with(session, *scheme_named("flashget")); }
void encode_qqdl(Session& session) { encode_with(session, *scheme_named("qqdl")); }
void encode_fs2you(Session& session) { encode_with(session, *scheme_named("fs2you")); }

}  // namespace mirevo
