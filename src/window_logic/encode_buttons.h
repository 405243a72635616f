#pragma once
#include "window_logic/session.h"

namespace mirevo {

// Click handlers of the four encode buttons: each non-empty line of the input
// box becomes a link, one per line in the result box; a special link is
// turned into the same scheme's link of the address it carries. With an
// empty input box they first let the clipboard watcher fetch an address from
// the clipboard.
void encode_thunder(Session& session);
void encode_flashget(Session& session);
void encode_qqdl(Session& session);
void encode_fs2you(Session& session);

}  // namespace mirevo
