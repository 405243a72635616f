#pragma once
// WindowPort over the real widgets, the system clipboard (not the X11
// selection) and the login window. Every text crossing into or out of Qt goes
// through program_text, so this is the one place the code page is handled.
#include <QObject>

#include "ui/copy_confirmation.h"
#include "ui/written_text.h"
#include "window_logic/window_port.h"

class QPlainTextEdit;

namespace mirevo {

class MainWindow;

class QtWindowPort : public WindowPort {
 public:
  explicit QtWindowPort(MainWindow& window);
  // Waits for work still running off the loop; answers that never ran are dropped.
  ~QtWindowPort() override;
  QtWindowPort(const QtWindowPort&) = delete;
  QtWindowPort& operator=(const QtWindowPort&) = delete;

  Text input_text() const override;
  void set_input_text(const Text& text) override;
  Text result_text() const override;
  void set_result_text(const Text& text) override;
  bool monitor_ticked() const override;
  bool auto_copy_ticked() const override;
  ScreenPoint window_position() const override;
  bool clipboard_has_text() const override;
  Text clipboard_text() const override;
  void set_clipboard_text(const Text& text) override;
  void show_balloon(ScreenPoint at, const Text& text) override;
  void run_off_loop(std::function<void()> work, std::function<void()> answer) override;
  void open_login_window(LoginAnswered answered) override;

 protected:
  void draw_status(const std::vector<StatusPane>& panes) override;

 private:
  MainWindow& window_;
  WrittenText clipboard_written_;
  CopyConfirmation clipboard_copy_;
  // Answers of work done off the loop (on Qt's global thread pool) come
  // through this object.
  QObject answers_;
};

}  // namespace mirevo
