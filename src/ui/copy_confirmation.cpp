#include "ui/copy_confirmation.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <string_view>

#include "aria2/child_environment.h"

namespace mirevo {
namespace {

// The reader answers within moments; one that hangs proves nothing either way.
constexpr int reading_wait_ms = 3000;

const QStringList reader_arguments{QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                   QStringLiteral("text/plain;charset=utf-8")};

void start_reader(QProcess& process, const QString& reader) {
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setProcessEnvironment(child_environment());
  process.start(reader, reader_arguments, QIODevice::ReadOnly);
}

// What a finished reader printed: no text copied at all reads as empty.
QString reading_of(QProcess& process) {
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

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

CopyConfirmation::CopyConfirmation(QString reader, Listener listener)
    : reader_(std::move(reader)), listener_(std::move(listener)) {
  if (!reader_.isEmpty()) QCoreApplication::instance()->installEventFilter(this);
}

void CopyConfirmation::copy(const QString& text) {
  if (reader_.isEmpty()) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    return;
  }
  copy_over(text, text_while_refused().value_or(QGuiApplication::clipboard()->text(QClipboard::Clipboard)));
}

void CopyConfirmation::copy_over(const QString& text, const QString& replacing) {
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
  copying_ = text;
  replacing_ = replacing;
  refused_ = false;
  waiting_.clear();
  input_since_copy_ = false;
  // Qt sends the copy to the compositor when the event loop next runs; the
  // reading has to come after it.
  QTimer::singleShot(0, this, [this] { read_back(); });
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
  // Without a reader (or one that hangs) nothing is known: Qt's word stands.
  connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
  QTimer::singleShot(reading_wait_ms, process, &QProcess::kill);
  start_reader(*process, reader_);
}

void CopyConfirmation::take_reading(QProcess& reading) {
  if (reading.exitStatus() != QProcess::NormalExit) return;
  const QString held = reading_of(reading);
  if (held == copying_) {
    listener_(Outcome::confirmed);
    return;
  }
  // Qt goes on serving our copy either way: the desktop is read instead.
  refused_ = true;
  replaced_ = held;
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
  waiting_ = copying_;
  listener_(Outcome::refused);
}

std::optional<QString> CopyConfirmation::text_while_refused() const {
  // The compositor never takes a refused copy, so Qt serves it until the
  // program copies again.
  if (!refused_) return std::nullopt;
  // The watcher asks whether there is text, then for the text: one reading
  // serves until the event loop runs again.
  if (!desktop_text_) {
    QProcess process;
    start_reader(process, reader_);
    if (process.waitForFinished(reading_wait_ms)) {
      desktop_text_ = reading_of(process);
    } else {
      process.kill();
      process.waitForFinished();
      desktop_text_ = QString();
    }
    QTimer::singleShot(0, this, [this] { desktop_text_.reset(); });
  }
  return desktop_text_;
}

bool CopyConfirmation::eventFilter(QObject* watched, QEvent* event) {
  if (!is_user_input(*event)) return QObject::eventFilter(watched, event);
  input_since_copy_ = true;
  if (waiting_.isEmpty()) return QObject::eventFilter(watched, event);
  // The input gives Qt a fresh serial, which the compositor accepts a copy
  // with. Something copied since the refusal is the user's and stays.
  const QString waiting = std::exchange(waiting_, QString());
  if (const QString held = text_while_refused().value_or(replaced_); held == replaced_)
    copy_over(waiting, held);
  return QObject::eventFilter(watched, event);
}

}  // namespace mirevo
