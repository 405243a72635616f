#pragma once
// A window without a display: plain fields behind WindowPort, plus a record of
// what the logic asked of the status bar, the balloon and the login window.
#include <functional>
#include <utility>
#include <vector>

#include "window_logic/window_port.h"

namespace mirevo::testing {

struct StatusPane {
  Text text;
  int width;
  bool operator==(const StatusPane&) const = default;
};

struct Balloon {
  ScreenPoint at;
  Text text;
};

class FakeWindow : public WindowPort {
 public:
  Text input;
  Text result;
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
  void set_input_text(const Text& text) override { input = text; }
  Text result_text() const override { return result; }
  void set_result_text(const Text& text) override { result = text; }
  bool monitor_ticked() const override { return monitor; }
  bool auto_copy_ticked() const override { return auto_copy; }
  ScreenPoint window_position() const override { return position; }
  bool clipboard_has_text() const override { return clipboard_holds_text; }
  Text clipboard_text() const override { return clipboard_holds_text ? clipboard : Text(); }
  void set_clipboard_text(const Text& text) override {
    clipboard = text;
    clipboard_holds_text = true;
  }
  void status_clear() override { status.clear(); }
  void status_add_pane(const Text& text, int width) override { status.push_back({text, width}); }
  std::vector<Text> status_texts() const override {
    std::vector<Text> texts;
    for (const StatusPane& pane : status) texts.push_back(pane.text);
    return texts;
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
};

}  // namespace mirevo::testing
