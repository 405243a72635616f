#pragma once
#include "window_logic/session.h"

namespace mirevo {

// Click handlers of the four encode buttons. With an empty input box they first
// let the clipboard watcher fetch an address from the clipboard.
void encode_thunder(Session& session);
void encode_flashget(Session& session);
void encode_qqdl(Session& session);
void encode_fs2you(Session& session);

}  // namespace mirevo
