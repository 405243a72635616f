#include "window_logic/clipboard_watcher.h"

#include "window_logic/decode_dispatcher.h"

namespace mirevo {

void check_clipboard(Session& session, ClipboardCheck when) {
  WindowPort& window = session.window;
  AppState& state = session.state;
  if (!window.clipboard_has_text()) return;
  if (!window.monitor_ticked() && when != ClipboardCheck::always) return;
  const Text clip = window.clipboard_text();
  // Our own last result coming back is not new input.
  if (clip == state.last_seen_text) return;
  take_recognised_link(session, clip);
  decode_link(session);
}

}  // namespace mirevo
