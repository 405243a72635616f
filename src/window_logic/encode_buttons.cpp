#include "window_logic/encode_buttons.h"

#include "links/link_reader.h"
#include "links/schemes.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/request.h"
#include "window_logic/text_lines.h"

namespace mirevo {
namespace {

// One link for each non-empty line; a line holding special links gives the
// links of the addresses they carry, so that a Thunder link becomes a QQ
// Whirlwind link and not a link wrapped in a link.
Text links_for(std::string_view input, LinkBuilder build) {
  const std::vector<Text> lines = non_empty_lines(input);
  if (lines.empty()) return build(input);
  std::vector<Text> links;
  for (const Text& line : lines) {
    const std::vector<Text> carried = decode_special_links(line);
    if (carried.empty()) links.push_back(build(line));
    for (const Text& address : carried) links.push_back(build(address));
  }
  return join_lines(links);
}

void encode_with(Session& session, LinkBuilder build) {
  WindowPort& window = session.window;
  Request request(session.state);
  window.set_result_text({});
  // An empty input box means "take the address from the clipboard".
  if (window.input_text().empty() && check_clipboard(session, ClipboardCheck::always))
    request.adopt_own_decode();
  if (request.superseded()) return;
  const Text links = links_for(window.input_text(), build);  // runs pending events
  if (request.superseded()) return;
  window.set_result_text(links);
  // Read back: the box is what the user sees, and the clipboard should match it.
  const Text result = window.result_text();
  if (!result.empty() && window.auto_copy_ticked()) window.set_clipboard_text(result);
}

}  // namespace

void encode_thunder(Session& session) { encode_with(session, build_thunder_link); }
void encode_flashget(Session& session) { encode_with(session, build_flashget_link); }
void encode_qqdl(Session& session) { encode_with(session, build_qqdl_link); }
void encode_fs2you(Session& session) { encode_with(session, build_fs2you_link); }

}  // namespace mirevo
