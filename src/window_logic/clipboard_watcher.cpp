#include "window_logic/clipboard_watcher.h"

#include <utility>

namespace mirevo {

bool check_clipboard(Session& session, ClipboardCheck when, AfterDecode then) {
  WindowPort& window = session.window;
  WindowState& state = session.state;
  if (!window.clipboard_has_text()) return false;
  if (!window.monitor_ticked() && when != ClipboardCheck::always) return false;
  const Text clip = window.clipboard_text();
  // Our own last result coming back is not new input.
  if (clip == state.last_seen_text) return false;
  // Anything else the user copied (a sentence, a web page's address) is theirs:
  // no decode, no copy over it, no request.
  return decode_recognised_link(session, clip, std::move(then));
}

}  // namespace mirevo
