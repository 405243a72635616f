#pragma once
#include "window_logic/session.h"

namespace mirevo {

// Handler of the decode button 按钮_解析: finds the scheme of the input (unless
// clipboard monitoring is on), runs its decoder, the share resolver or the
// balloon hint, then copies a non-empty result when auto-copy is ticked.
void decode_link(Session& session);

// Puts a non-empty result on the clipboard when auto-copy is ticked, and
// remembers it as the program's own.
void copy_result_if_asked(Session& session);

// The clipboard watcher's and the start arguments' way in: when the text holds
// a recognised prefix, the link cut from the text there goes to the input box
// and is decoded as by the decode button, all as one request. A text without
// one is the user's own: nothing happens, no request starts, and the answer is
// false.
bool decode_recognised_link(Session& session, std::string_view text);

}  // namespace mirevo
