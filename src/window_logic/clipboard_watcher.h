#pragma once
#include "window_logic/session.h"

namespace mirevo {

// Takes a recognised link from the clipboard into the input box and decodes it.
// Runs when monitoring is ticked, or always when force is 1.
void check_clipboard(Session& session, int force);

}  // namespace mirevo
