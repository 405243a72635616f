#include "ui/qt_window_port.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QThreadPool>
#include <memory>
#include <optional>

#include "core/shown_text.h"
#include "ui/balloon_hint.h"
#include "ui/desktop_platform.h"
#include "ui/login_window.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

Text copy_refused_notice() {
  return shown_text("Notices", " 提示：桌面没有让本程序自动复制，在本窗口内点一下或按任一键即可复制。");
}

// The box's textChanged tells of the user's edits only.
void write_box(QPlainTextEdit* box, const Text& text) {
  // Blocks the box's signals until the function returns, so input_edited and result_edited don't
  // take a program write for typing.
  const QSignalBlocker quiet(box);
  box->setPlainText(to_qstring(text));
}

}  // namespace

QtWindowPort::QtWindowPort(MainWindow& window)
    : window_(window),
      clipboard_copy_(DesktopPlatform::current().copy_checks(), [this](CopyConfirmation::Outcome outcome) {
        if (outcome == CopyConfirmation::Outcome::refused) {
          show_notice(copy_refused_notice());
        } else {
          clear_notice(copy_refused_notice());
        }
      }) {}

// Waits for everything in the global pool, not just this port's work. It must happen here, while
// answers_ still exists for the workers to post to.
QtWindowPort::~QtWindowPort() { QThreadPool::globalInstance()->waitForDone(); }

Text QtWindowPort::input_text() const { return to_program_text(window_.controls().input->toPlainText()); }

void QtWindowPort::set_input_text(const Text& text) { write_box(window_.controls().input, text); }

Text QtWindowPort::result_text() const { return to_program_text(window_.controls().result->toPlainText()); }

void QtWindowPort::set_result_text(const Text& text) { write_box(window_.controls().result, text); }

bool QtWindowPort::monitor_ticked() const { return window_.controls().monitor->isChecked(); }

bool QtWindowPort::auto_copy_ticked() const { return window_.controls().auto_copy->isChecked(); }

ScreenPoint QtWindowPort::window_position() const {
  const QPoint corner = window_.frameGeometry().topLeft();
  return {corner.x(), corner.y()};
}

bool QtWindowPort::clipboard_has_text() const {
  if (const auto text = clipboard_copy_.text_for_program()) return !text->isEmpty();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  return data != nullptr && data->hasText();
}

Text QtWindowPort::clipboard_text() const {
  return clipboard_written_.read(
      clipboard_copy_.text_for_program().value_or(QGuiApplication::clipboard()->text(QClipboard::Clipboard)));
}

void QtWindowPort::set_clipboard_text(const Text& text) {
  const QString shown = to_qstring(text);
  clipboard_copy_.copy(shown);
  clipboard_written_.remember(text, shown);
}

void QtWindowPort::draw_status(const std::vector<StatusPane>& panes) {
  StatusBar& bar = *window_.controls().status_bar;
  bar.clear();
  for (const StatusPane& pane : panes) bar.add_pane(to_qstring(pane.text), pane.width);
}

void QtWindowPort::run_off_loop(std::function<void()> work, std::function<void()> answer) {
  // The work runs on a pool thread and must not touch widgets; the answer may, as it is queued to
  // the thread of answers_. The lambda is mutable so that the answer can be moved out of it.
  QThreadPool::globalInstance()->start([this, work = std::move(work), answer = std::move(answer)]() mutable {
    work();
    QMetaObject::invokeMethod(&answers_, std::move(answer), Qt::QueuedConnection);
  });
}

void QtWindowPort::show_balloon(ScreenPoint at, const Text& text) {
  window_.controls().balloon->show_at({at.x, at.y}, to_qstring(text));
}

void QtWindowPort::open_login_window(LoginAnswered answered) {
  // Shared by the two callbacks, because open() returns at once and this function's locals are
  // gone when the user answers.
  auto entry = std::make_shared<std::optional<LoginEntry>>();
  auto* login = new LoginWindow(&window_, [entry](const Text& account, const Text& password) {
    *entry = LoginEntry{account, password};
  });
  login->setAttribute(Qt::WA_DeleteOnClose);
  // The login button fills the entry before it closes the window; the close
  // box and Esc leave it empty.
  QObject::connect(login, &QDialog::finished, &answers_,
                   [entry, answered = std::move(answered)] { answered(*entry); });
  login->open();
}

}  // namespace mirevo
