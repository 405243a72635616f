#pragma once
// Everything a handler reaches: the window state, the window, the share
// resolver, which the program plugs in with the service it talks to (an empty
// hook means no resolver is wired in), and the history.
#include <functional>

#include "window_logic/history_log.h"
#include "window_logic/request.h"
#include "window_logic/window_port.h"
#include "window_logic/window_state.h"

namespace mirevo {

struct Session;

// Told once a share resolution has shown its last answer: true when the
// telecom address is in the result box. Never told when a newer request
// overtook it.
using ShareResolved = std::function<void(bool resolved)>;

// Starts resolving the share page, as the decode took it into the input box,
// as part of the request.
using ShareResolverHook =
    std::function<void(Session& session, const Request& request, const Text& page, ShareResolved done)>;

struct Session {
  WindowState& state;
  WindowPort& window;
  ShareResolverHook resolve_share_page;
  HistoryLog* history = nullptr;  // none: nothing is remembered
};

// Hands the entries to the session's history, when it has one.
inline void remember(Session& session, const std::vector<Remembered>& entries) {
  if (session.history != nullptr && !entries.empty()) session.history->remember(entries);
}

}  // namespace mirevo
