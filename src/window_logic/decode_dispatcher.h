#pragma once
#include <functional>

#include "window_logic/request.h"
#include "window_logic/session.h"

namespace mirevo {

// Runs once a decode's answer has been shown, as part of its request; never
// for an answer that a newer request overtook.
using AfterDecode = std::function<void(const Request& request)>;

// Handler of the decode button 按钮_解析: finds the scheme of the input (unless
// clipboard monitoring is on), runs its decoder, the share resolver or the
// balloon hint, then copies a non-empty result when auto-copy is ticked. A
// long input is decoded off the event loop, and the answer shown when it
// comes, unless a newer request has started by then.
void decode_link(Session& session);

// Puts a non-empty result on the clipboard when auto-copy is ticked, and
// remembers it as the program's own.
void copy_result_if_asked(Session& session);

// The clipboard watcher's and the start arguments' way in: when the text holds
// a link (the one find_recognised_link takes), it goes to the input box and is
// decoded as by the decode button, all as one request. A text without
// one is the user's own: nothing happens, no request starts, and the answer is
// false.
bool decode_recognised_link(Session& session, std::string_view text, AfterDecode then = {});

}  // namespace mirevo
