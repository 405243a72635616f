/*
 * Builds the fixed-size main window, paints its backdrop and lets the user drag it by its own
 * surface. A left press arms a drag and notes the grip point, and movement past the drag threshold
 * hands the move to the window manager or, where that is refused, moves the window from here. The
 * release clears both drag flags. Activation is passed on through a callback that may be unset.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

#include "mirevo_version.h"
#include "ui/artwork/artwork.h"
#include "ui/fonts.h"

namespace mirevo {
namespace {

QIcon application_icon() {
  QIcon icon;
  for (const int size : {48, 32, 24, 16})
    icon.addFile(QString(":/mirevo/icon_%1.png").arg(size), QSize(size, size));
  return icon;
}

// The # selectors match object names and superButton is a dynamic property, so a control lacking
// the matching name or property silently loses this look.
const char* const style_sheet = R"(
#外形框1 { background: rgba(255, 255, 255, 110); border: 1px solid #9db7d3; border-radius: 3px; }
#透明标签1 { color: #1b3a5e; }
QPushButton[superButton="true"] {
  border: 1px solid #7d9fc8; border-radius: 3px; padding: 0px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d9e7f6);
}
QPushButton[superButton="true"]:hover { background: #eaf3fd; border-color: #3f7cc4; }
QPushButton[superButton="true"]:pressed { background: #c6daf0; }
)";

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
  setObjectName("main_window");
  setWindowTitle(QStringLiteral("Mirevo ") + QString::fromUtf8(short_version));
  setWindowIcon(application_icon());
  setFixedSize(main_window_client_size);
  setFont(chinese_font(12));
  setStyleSheet(QString::fromUtf8(style_sheet));
  controls_ = create_main_window_controls(this);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::set_always_on_top(bool on) {
  // Changing the flags through QWidget would hide and re-create the native
  // window; the QWindow updates it in place.
  if (QWindow* handle = windowHandle()) {
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
  } else {
    // With no native window yet, the flag is only stored and takes effect when one is created.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
  }
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Runs after the base class has handled the event, so the callback sees the activation already
  // processed.
  if (event->type() == QEvent::WindowActivate && activated_) activated_();
  return handled;
}

void MainWindow::paintEvent(QPaintEvent*) {
  const qreal scale = devicePixelRatioF();
  // The first paint finds a null pixmap of size zero, so it draws too. At scale 1.5 a 400x300
  // window gets 600x450 pixels, which still counts as 400x300 here.
  if (background_.deviceIndependentSize() != QSizeF(size()) || background_.devicePixelRatio() != scale) {
    background_ = QPixmap(size() * scale);
    background_.setDevicePixelRatio(scale);
    QPainter canvas(&background_);
    paint_window_background(canvas, size());
  }
  QPainter(this).drawPixmap(0, 0, background_);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The move begins once the mouse moves: a window manager's move takes the
  // keyboard away for a moment (mutter does), which a click alone should not.
  grabbed_ = true;
  drag_grip_ = event->position().toPoint();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!grabbed_) return QWidget::mouseMoveEvent(event);
  if (!dragging_) {
    if ((event->position().toPoint() - drag_grip_).manhattanLength() < QApplication::startDragDistance())
      return;
    // Let the window manager move the window where it can; follow the mouse otherwise.
    if (windowHandle() && windowHandle()->startSystemMove()) {
      // The window manager owns the drag from here and the release may never arrive, so later
      // moves must not count as dragging.
      grabbed_ = false;
      return;
    }
    dragging_ = true;
  }
  // move() places the frame, while the grip is measured inside it. With grip (50,20), frame offset
  // (4,30) and mouse at (500,400), the frame goes to (446,350), which puts the grip back under the
  // mouse.
  const QPoint frame_offset = geometry().topLeft() - pos();
  move(event->globalPosition().toPoint() - drag_grip_ - frame_offset);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  grabbed_ = false;
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace mirevo
