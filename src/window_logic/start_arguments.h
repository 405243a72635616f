#pragma once
// The window's only command-line argument: a special link that the desktop
// hands over when the user clicks one in a browser (Exec=mirevo %u), either at
// start-up or through the running window.
#include <vector>

#include "window_logic/session.h"

namespace mirevo {

// One argument that begins with a Thunder, FlashGet, QQ Whirlwind or RayFile
// prefix (any case) goes through the clipboard watcher's prefix search into the
// input box and is decoded at once, also when monitoring is off. Anything else,
// or more than one argument, is ignored with a hint in the status bar. No
// arguments: nothing happens.
void take_start_arguments(Session& session, const std::vector<Text>& arguments);

}  // namespace mirevo
