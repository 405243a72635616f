#pragma once
// main_window: fixed 491 x 316 client area over a painted background; Esc
// closes it, dragging the background moves it, and activation is reported to
// whoever wires the handlers.
#include <QPixmap>
#include <QWidget>
#include <functional>

#include "ui/main_window_controls.h"

namespace mirevo {

inline constexpr QSize main_window_client_size(491, 316);

class MainWindow : public QWidget {
 public:
  MainWindow();

  const MainWindowControls& controls() const { return controls_; }
  void on_activated(std::function<void()> handler) { activated_ = std::move(handler); }
  void set_always_on_top(bool on);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap background_;  // painted at the first show, again only when the size or scale changes
  MainWindowControls controls_;
  std::function<void()> activated_;
  QPoint drag_grip_;       // where the background was grabbed, relative to the window
  bool grabbed_ = false;   // the left button went down on the background
  bool dragging_ = false;  // and the window follows the mouse itself
};

}  // namespace mirevo
