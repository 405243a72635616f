#pragma once
#include "window_logic/decode_dispatcher.h"

namespace mirevo {

// When the watcher looks: on activation only while monitoring is ticked; for
// an encode button with an empty input box whatever the box says.
enum class ClipboardCheck { if_monitoring = 0, always = 1 };

// Takes a recognised link from the clipboard into the input box and decodes
// it, then runs `then`; true when it took one. A clipboard without one is
// left alone.
bool check_clipboard(Session& session, ClipboardCheck when, AfterDecode then = {});

}  // namespace mirevo
