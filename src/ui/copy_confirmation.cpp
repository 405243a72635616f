#include "ui/copy_confirmation.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <string_view>

#include "aria2/child_environment.h"

namespace mirevo {
namespace {

// The reader answers within moments. KWin's wl-paste never answers on an
// empty clipboard: a reading that does not end in time reads as empty.
constexpr int reading_wait_ms = 3000;
// A reading the event loop waits for is bounded tighter.
constexpr int blocking_reading_wait_ms = 1000;

const QStringList reader_arguments{QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                   QStringLiteral("text/plain;charset=utf-8")};

void start_reader(QProcess& process, const QString& reader) {
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setProcessEnvironment(child_environment());
  process.start(reader, reader_arguments, QIODevice::ReadOnly);
}

// What a finished reader printed: no text copied at all, or no answer in
// time, reads as empty.
QString reading_of(QProcess& process) {
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString qt_clipboard_text() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

// A release counts as much as a press: Qt 6.4 gives no press for a key already
// held when the window gets the keyboard (wl_keyboard.enter lists it), as
// after a keyboard shortcut that moved the focus, only its release.
bool is_user_input(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

CopyConfirmation::CopyConfirmation(CopyChecks checks, Listener listener)
    : checks_(std::move(checks)), listener_(std::move(listener)) {
  if (!checked()) return;
  QCoreApplication::instance()->installEventFilter(this);
  // A window of ours taking the focus may be enough (KWin takes a copy then);
  // where it is not, the copy is held back or refused again.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (window != nullptr) retry_waiting();
  });
}

void CopyConfirmation::copy(const QString& text) {
  if (!checked()) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return;
  }
  attempt(text, desktop_text());
}

void CopyConfirmation::attempt(const QString& text, const std::optional<QString>& replacing) {
  if (would_be_refused()) {
    wait_for_input(text, replacing);
  } else {
    copy_over(text, replacing.value_or(QString()));
  }
}

bool CopyConfirmation::would_be_refused() const {
  if (checks_.needs_focus && QGuiApplication::focusWindow() == nullptr) return true;
  // Without data control the compositor drops a copy whose serial is not
  // newer than the selection's; without input since our last copy, Qt's
  // would be the same, and dropping that copy of ours would empty the clipboard.
  return checks_.ask_compositor && holds_taken_copy_ && !input_since_copy_;
}

void CopyConfirmation::copy_over(const QString& text, const QString& replacing) {
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
  copying_ = text;
  replacing_ = replacing;
  refused_ = false;
  holds_taken_copy_ = false;
  waiting_.clear();
  input_since_copy_ = false;
  if (!checks_.reader.isEmpty()) {
    // Qt sends the copy to the compositor when the event loop next runs; the
    // reading has to come after it.
    QTimer::singleShot(0, this, [this] { read_back(); });
  } else if (checks_.ask_compositor) {
    checks_.ask_compositor([guard = QPointer(this)](bool taken) {
      if (guard) guard->take_answer(taken);
    });
  }
}

void CopyConfirmation::wait_for_input(const QString& text, const std::optional<QString>& replacing) {
  waiting_ = text;
  replaced_ = replacing;
  listener_(Outcome::refused);
}

void CopyConfirmation::read_back() {
  if (reading_) {
    reading_->disconnect(this);
    reading_->kill();
  }
  auto* process = new QProcess(this);
  reading_ = process;
  connect(process, &QProcess::finished, this, [this, process] {
    if (process == reading_) take_reading(*process);
    process->deleteLater();
  });
  // Without a reader nothing is known: Qt's word stands.
  connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) process->deleteLater();
  });
  QTimer::singleShot(reading_wait_ms, process, &QProcess::kill);
  start_reader(*process, checks_.reader);
}

void CopyConfirmation::take_reading(QProcess& reading) {
  const QString held = reading_of(reading);
  if (held == copying_) {
    listener_(Outcome::confirmed);
    return;
  }
  // Qt goes on serving our copy either way: the desktop is read instead.
  refused_ = true;
  not_taken(held);
}

void CopyConfirmation::take_answer(bool taken) {
  if (taken) {
    holds_taken_copy_ = true;
    listener_(Outcome::confirmed);
    return;
  }
  not_taken(qt_clipboard_text());
}

void CopyConfirmation::not_taken(const QString& held) {
  if (held != replacing_) {
    // Copied after ours, by the user or another program: it stays, and ours
    // is not made again.
    input_since_copy_ = false;
    listener_(Outcome::superseded);
    return;
  }
  // The click or key that came meanwhile gave Qt a serial newer than the one
  // the refused copy went with.
  if (std::exchange(input_since_copy_, false)) {
    copy_over(copying_, held);
    return;
  }
  wait_for_input(copying_, held);
}

std::optional<QString> CopyConfirmation::text_for_program() const {
  if (!waiting_.isEmpty()) {
    std::optional<QString> held = desktop_text();
    // Until it can be read, what the clipboard held is taken to be still there.
    if (!held || !replaced_ || *held == *replaced_) return waiting_;
    return held;
  }
  if (refused_ && !checks_.reader.isEmpty()) return read_desktop();
  return std::nullopt;
}

std::optional<QString> CopyConfirmation::desktop_text() const {
  // A copy of ours the compositor took is known without asking: reading it
  // through the desktop would wait for this very thread to serve it.
  if (!refused_ && QGuiApplication::clipboard()->ownsClipboard()) return qt_clipboard_text();
  const bool focused = QGuiApplication::focusWindow() != nullptr;
  // Qt serves a refused copy as the clipboard's: the desktop is read instead.
  if (!checks_.reader.isEmpty() && (refused_ || !focused)) return read_desktop();
  if (checks_.needs_focus && !focused) return std::nullopt;
  return qt_clipboard_text();
}

QString CopyConfirmation::read_desktop() const {
  // The watcher asks whether there is text, then for the text: one reading
  // serves until the event loop runs again.
  if (!desktop_text_) {
    QProcess process;
    start_reader(process, checks_.reader);
    if (process.waitForFinished(blocking_reading_wait_ms)) {
      desktop_text_ = reading_of(process);
    } else {
      process.kill();
      process.waitForFinished();
      desktop_text_ = QString();
    }
    QTimer::singleShot(0, this, [this] { desktop_text_.reset(); });
  }
  return *desktop_text_;
}

void CopyConfirmation::retry_waiting() {
  if (waiting_.isEmpty()) return;
  const std::optional<QString> held = desktop_text();
  if (!held) return;  // still out of reach: no window of ours has the focus
  const QString waiting = std::exchange(waiting_, QString());
  // Something copied since the refusal is the user's and stays.
  if (!replaced_ || *held == *replaced_) attempt(waiting, held);
}

bool CopyConfirmation::eventFilter(QObject* watched, QEvent* event) {
  if (is_user_input(*event)) {
    input_since_copy_ = true;
    retry_waiting();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mirevo
