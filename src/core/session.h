#pragma once
// Everything a handler reaches: the program-wide state, the window, and the
// two handlers that live in higher layers (the clipboard watcher in the user
// interface, the share resolver in share resolution). A hook left empty means
// that part is not wired in.
#include <functional>

#include "core/app_state.h"
#include "core/window_port.h"

namespace mirevo {

struct Session {
  AppState& state;
  WindowPort& window;
  std::function<void(Session&, int force)> check_clipboard;
  std::function<bool(Session&)> resolve_share_page;
};

}  // namespace mirevo
