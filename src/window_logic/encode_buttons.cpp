#include "window_logic/encode_buttons.h"

#include "links/schemes.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/request.h"

namespace mirevo {
namespace {

using Builder = Text (*)(std::string_view);

void encode_with(Session& session, Builder build) {
  WindowPort& window = session.window;
  Request request(session.state);
  window.set_result_text({});
  // An empty input box means "take the address from the clipboard".
  if (window.input_text().empty() && check_clipboard(session, ClipboardCheck::always)) request.adopt_own_decode();
  if (request.superseded()) return;
  window.set_result_text(build(window.input_text()));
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
