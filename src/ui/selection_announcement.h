#pragma once
// Whether the Wayland compositor took the copy the program has just made, for
// compositors that let no program read the clipboard in the background (no
// data control). A compositor that takes a copy announces it at once as the
// new selection to the focused window, which is ours; mutter drops a copy
// sent with a stale serial without a word, and Qt 6.4 then goes on serving it
// as if it were on the clipboard. A round trip on Qt's own connection
// tells the two apart: the announcement, when there is one, comes before the
// round trip's end.
#include <functional>

namespace mirevo {

using CopyTaken = std::function<void(bool taken)>;

// Starts the round trip and returns; `answer` runs on the event loop, after
// Qt has let go of a copy the compositor dropped, so that the clipboard then
// reads as the desktop has it. False where Qt runs on no Wayland connection
// (then `answer` never runs).
bool ask_whether_copy_was_taken(CopyTaken answer);

}  // namespace mirevo
