/*
 * Writes a box to the model and the widget together, and lets a look at an edited box bring the
 * widget's text into the model first.
 */
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

// The reference points into the session's state: a later write to the same box, or a look after an
// edit, changes the text behind it.
const Text& fresh(BoxText& box, Text (WindowPort::*read)() const, const WindowPort& window) {
  if (box.edited) {
    box.text = (window.*read)();
    box.edited = false;
  }
  return box.text;
}

}  // namespace

void show_input(Session& session, const Text& text) {
  session.state.input_box = {text, false};
  session.window.set_input_text(text);
}

void show_result(Session& session, const Text& text) {
  session.state.result_box = {text, false};
  session.state.handed_to_engine.clear();
  session.window.set_result_text(text);
}

const Text& input_of(Session& session) {
  return fresh(session.state.input_box, &WindowPort::input_text, session.window);
}

const Text& result_of(Session& session) {
  return fresh(session.state.result_box, &WindowPort::result_text, session.window);
}

void input_edited(WindowState& state) { state.input_box.edited = true; }

void result_edited(WindowState& state) { state.result_box.edited = true; }

}  // namespace mirevo
