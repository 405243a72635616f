#pragma once
// Everything a handler reaches: the program-wide state, the window, and the
// share resolver, which the program plugs in with the service it talks to. An
// empty hook means no resolver is wired in.
#include <functional>

#include "core/app_state.h"
#include "window_logic/window_port.h"

namespace mirevo {

struct Session {
  AppState& state;
  WindowPort& window;
  std::function<bool(Session&)> resolve_share_page;
};

}  // namespace mirevo
