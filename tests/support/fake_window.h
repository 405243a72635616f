#pragma once
// A window without a display: plain fields behind WindowPort, plus a record of
// what the logic asked of the status bar, the balloon and the login window.
#include <functional>
#include <utility>
#include <vector>

#include "window_logic/window_port.h"

namespace mirevo::testing {

using mirevo::StatusPane;

// A box the test writes as the user would: each write is an edit, told to
// `edited` (the Qt window tells its textChanged the same way).
struct FakeBox : Text {
  FakeBox& operator=(const Text& text) {
    Text::operator=(text);
    if (edited) edited();
    return *this;
  }
  std::function<void()> edited;
};

struct Balloon {
  ScreenPoint at;
  Text text;
};

class FakeWindow : public WindowPort {
 public:
  FakeBox input;
  FakeBox result;
  bool monitor = true;
  bool auto_copy = true;
  ScreenPoint position{100, 100};
  bool clipboard_holds_text = false;
  Text clipboard;
  std::vector<StatusPane> status;
  std::vector<Balloon> balloons;
  int login_windows_shown = 0;
  // What the user does in the login window: what they typed when they press
  // its button, nothing when they close it (the default).
  std::function<std::optional<LoginEntry>()> on_login_window;

  Text input_text() const override { return input; }
  void set_input_text(const Text& text) override { input.Text::operator=(text); }
  Text result_text() const override { return result; }
  void set_result_text(const Text& text) override { result.Text::operator=(text); }
  bool monitor_ticked() const override { return monitor; }
  bool auto_copy_ticked() const override { return auto_copy; }
  ScreenPoint window_position() const override { return position; }
  bool clipboard_has_text() const override { return clipboard_holds_text; }
  Text clipboard_text() const override { return clipboard_holds_text ? clipboard : Text(); }
  void set_clipboard_text(const Text& text) override {
    clipboard = text;
    clipboard_holds_text = true;
  }
  void show_balloon(ScreenPoint at, const Text& text) override { balloons.push_back({at, text}); }
  // Work off the loop runs at once, unless the test holds it to let other
  // events come first; finish_held then runs one held work and its answer.
  bool hold_work = false;
  struct HeldWork {
    std::function<void()> work;
    std::function<void()> answer;
  };
  std::vector<HeldWork> held;
  void run_off_loop(std::function<void()> work, std::function<void()> answer) override {
    if (!hold_work) {
      work();
      answer();
      return;
    }
    held.push_back({std::move(work), std::move(answer)});
  }
  void finish_held(std::size_t which = 0) {
    HeldWork job = std::move(held.at(which));
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(which));
    job.work();
    job.answer();
  }
  void open_login_window(LoginAnswered answered) override {
    ++login_windows_shown;
    answered(on_login_window ? on_login_window() : std::nullopt);
  }

  void copy_to_clipboard(Text text) {
    clipboard = std::move(text);
    clipboard_holds_text = true;
  }

 protected:
  void draw_status(const std::vector<StatusPane>& panes) override { status = panes; }
};

}  // namespace mirevo::testing
