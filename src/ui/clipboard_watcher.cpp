/*
 * Takes clipboard text as input when monitor_ticked() holds or force is 1.
 */
#include "ui/clipboard_watcher.h"

#include "links/decode_dispatcher.h"
#include "links/recognised_link.h"

namespace mirevo {

void check_clipboard(Session& session, int force) {
  WindowPort& window = session.window;
  AppState& state = session.state;
  if (!window.clipboard_has_text()) return;
  if (!window.monitor_ticked() && force != 1) return;
  const Text clip = window.clipboard_text();
  // Our own last result coming back is not new input.
  if (clip == state.last_seen_text) return;
  if (const auto found = find_recognised_link(state.scheme_prefixes, clip)) {
    // The entry counts from 1: entry 1 is scheme_prefixes[0].
    state.current_scheme = state.scheme_prefixes[found->entry - 1];
    window.set_input_text(found->link);
  }
  // Runs even when no link was recognised; the input text is then left as it was.
  decode_link(session);
}

}  // namespace mirevo
