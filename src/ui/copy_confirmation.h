#pragma once
// Wayland compositors refuse a program's copy when its window got the focus
// without a click or key press of its own (a switch by keyboard or title bar,
// the start, a hand-over): Qt 6.4 sends the copy with the serial of the last
// key, button or pointer entry, never with the fresher one of
// wl_keyboard.enter, which sway would take. Yet Qt goes on believing it holds
// the clipboard and serves the refused text back to the program. A copy
// therefore counts only once the desktop's clipboard reads back the same
// text. While Qt serves a refused copy, the clipboard is read from the
// desktop instead; the copy is made again at the next click or key in the
// program's windows (or at once when one came while the copy was being
// checked), as long as the clipboard still holds what it was to replace.
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>

namespace mirevo {

class CopyConfirmation : public QObject {
 public:
  // superseded: something was copied after ours before the desktop was read;
  // it stays, and ours is not made again.
  enum class Outcome { confirmed, refused, superseded };
  using Listener = std::function<void(Outcome)>;

  // `reader` prints the desktop's clipboard text (wl-paste); without one the
  // clipboard is left to Qt alone, as on X11, where no copy is refused.
  CopyConfirmation(QString reader, Listener listener);

  // Puts the text on the clipboard and starts checking that it took.
  void copy(const QString& text);

  // The desktop's clipboard text while Qt serves a refused copy of ours in its
  // place (empty when the clipboard holds no text); nothing when Qt's word holds.
  std::optional<QString> text_while_refused() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // `replacing`: what the desktop's clipboard holds as the copy is made.
  void copy_over(const QString& text, const QString& replacing);
  void read_back();
  void take_reading(QProcess& reading);

  QString reader_;
  Listener listener_;
  QString copying_;                // the text the clipboard should read back
  QString replacing_;              // what the clipboard held when it was copied
  bool refused_ = false;           // Qt still serves the refused copy
  QString waiting_;                // a refused copy to make again at the next click or key
  QString replaced_;               // what the clipboard held when it was refused
  bool input_since_copy_ = false;  // a click or key came after the copy was sent
  QPointer<QProcess> reading_;
  mutable std::optional<QString> desktop_text_;  // read while refused, until the event loop runs
};

}  // namespace mirevo
