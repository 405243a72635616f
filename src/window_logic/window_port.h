#pragma once
// What the window's handlers (window_logic) need of the main window, the
// clipboard, the login window and the event loop. The Qt window implements
// it; tests implement it without a display.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/text.h"

namespace mirevo {

// What the login window's button hands on: the account and the password as typed.
struct LoginEntry {
  Text account;
  Text password;
};
using LoginAnswered = std::function<void(std::optional<LoginEntry> entry)>;

struct StatusPane {
  Text text;
  int width;
  bool operator==(const StatusPane&) const = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  // The input box 编辑框_待转换 and the result box 编辑框_转换后. The handlers
  // reach them through shown_boxes.h, which keeps what they wrote.
  virtual Text input_text() const = 0;
  virtual void set_input_text(const Text& text) = 0;
  virtual Text result_text() const = 0;
  virtual void set_result_text(const Text& text) = 0;

  // 选择框_监视剪切板 and 选择框_自动拷贝到剪切板.
  virtual bool monitor_ticked() const = 0;
  virtual bool auto_copy_ticked() const = 0;

  // The main window's outer top-left corner in screen pixels.
  virtual ScreenPoint window_position() const = 0;

  // Clipboard: its plain text as a program text, up to the first zero byte.
  virtual bool clipboard_has_text() const = 0;
  virtual Text clipboard_text() const = 0;
  virtual void set_clipboard_text(const Text& text) = 0;

  // Status bar 状态条1: panes of pixel widths (-1 to the right end), left to
  // right. What it shows is kept here, not read back from the bar.
  void show_status(std::vector<StatusPane> panes) {
    status_ = std::move(panes);
    draw_status(status_);
  }
  const std::vector<StatusPane>& status() const { return status_; }
  // A message for the user: one pane across the whole bar.
  void show_notice(const Text& text) { show_status({{text, -1}}); }
  // Clears the bar when it still shows just that notice: anything shown since stays.
  void clear_notice(const Text& text) {
    if (status_ == std::vector<StatusPane>{{text, -1}}) show_status({});
  }

  // Balloon hint 气球提示框1 whose stem points at a screen point, without icon.
  virtual void show_balloon(ScreenPoint at, const Text& text) = 0;

  // Runs work on a worker thread and returns at once; `answer` runs on the
  // event loop once the work is done. The work owns what it touches (copies,
  // never the window); the answer may read and change everything.
  virtual void run_off_loop(std::function<void()> work, std::function<void()> answer) = 0;

  // Opens the login window over the main window, modal to it, and returns at
  // once. `answered` runs when it closes: with what was typed when its login
  // button closed it, with nothing when the close box or Esc did.
  virtual void open_login_window(LoginAnswered answered) = 0;

 protected:
  virtual void draw_status(const std::vector<StatusPane>& panes) = 0;

 private:
  std::vector<StatusPane> status_;
};

}  // namespace mirevo
