#pragma once
// The input and result boxes as the window's model holds them. The handlers
// write a box through here and read it back from the model, with the very
// bytes they wrote, never from the widget. Once the user edits a box, its
// widget's text counts: it is read once, at the next look.
#include "window_logic/session.h"

namespace mirevo {

void show_input(Session& session, const Text& text);
void show_result(Session& session, const Text& text);
const Text& input_of(Session& session);
const Text& result_of(Session& session);

// The user typed, pasted, cut or dropped text in the box.
void input_edited(WindowState& state);
void result_edited(WindowState& state);

}  // namespace mirevo
