#pragma once
// Wayland compositors refuse a program's copy when its window got the focus
// without a click or key press of its own (a switch by keyboard or title bar,
// the start, a hand-over): Qt 6.4 sends the copy with the serial of the last
// key, button or pointer entry, never with the fresher one of
// wl_keyboard.enter. A window without the keyboard focus has its copy refused
// by every one of them, and since Qt drops its earlier copy as it makes the
// new one, the clipboard would then be left empty. Yet after a refusal Qt may
// go on believing it holds the clipboard and serve the refused text back to
// the program.
//
// So a copy counts only once the desktop says it took: where it lets the
// clipboard be read in the background (data control), once wl-paste reads
// the same text back; elsewhere, once the compositor announced it as the new
// selection. A copy that would be refused (no focus, or on a compositor
// without data control no input since the copy of ours it would replace)
// is not sent at all. A refused or held-back copy is made at the next click or
// key in the program's windows (or at once when one came while the copy was
// being checked), or tried again when a window of ours gets the focus, as
// long as the clipboard still holds what it was to replace.
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>

#include "ui/selection_announcement.h"

namespace mirevo {

// How the running desktop lets a copy be checked (DesktopPlatform knows).
struct CopyChecks {
  // Prints the desktop's clipboard text (wl-paste over data control).
  QString reader;
  // Else, on Wayland: asks the compositor whether it took the copy just made
  // (false where it cannot be asked).
  std::function<bool(CopyTaken)> ask_compositor;
  // A copy made while no window of the program has the keyboard is refused.
  bool needs_focus = false;
};

class CopyConfirmation : public QObject {
 public:
  // superseded: something was copied after ours before the desktop was read;
  // it stays, and ours is not made again.
  enum class Outcome { confirmed, refused, superseded };
  using Listener = std::function<void(Outcome)>;

  // Without any check the clipboard is left to Qt alone, as on X11, where no
  // copy is refused.
  CopyConfirmation(CopyChecks checks, Listener listener);

  // Puts the text on the clipboard, or keeps it for the next input where the
  // desktop would refuse it, and starts checking that it took.
  void copy(const QString& text);

  // The clipboard's text as the program should see it where Qt's word does
  // not hold (empty when the clipboard holds no text): a copy of ours still
  // waiting while the desktop holds what it replaces, so that it is not taken
  // for new input; the desktop's text while Qt serves a refused copy. Nothing
  // when Qt's word holds.
  std::optional<QString> text_for_program() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool checked() const { return !checks_.reader.isEmpty() || checks_.ask_compositor || checks_.needs_focus; }
  // Copies unless the desktop would refuse it; `replacing`: what the desktop's
  // clipboard holds as the copy is made, where that can be told.
  void attempt(const QString& text, const std::optional<QString>& replacing);
  bool would_be_refused() const;
  void copy_over(const QString& text, const QString& replacing);
  void wait_for_input(const QString& text, const std::optional<QString>& replacing);
  // Makes a waiting copy, unless the user has copied something since.
  void retry_waiting();
  void read_back();
  void take_reading(QProcess& reading);
  void take_answer(bool taken);
  // The desktop did not take the copy and holds `held` instead.
  void not_taken(const QString& held);
  // What the desktop's clipboard holds; nothing where that cannot be told:
  // Wayland shows the clipboard to the focused window only, and without data
  // control nothing else reads it.
  std::optional<QString> desktop_text() const;
  // The desktop's clipboard through the reader (wl-paste), bounded.
  QString read_desktop() const;

  CopyChecks checks_;
  Listener listener_;
  QString copying_;                // the text the clipboard should read back
  QString replacing_;              // what the clipboard held when it was copied
  bool refused_ = false;           // Qt still serves the refused copy
  bool holds_taken_copy_ = false;  // the clipboard holds a copy of ours the compositor took
  QString waiting_;                // a copy to make at the next click or key
  // What the clipboard held when the copy was refused; nothing when it could
  // not be told, and then whatever it holds when a window of ours gets the
  // focus is what the copy replaces.
  std::optional<QString> replaced_;
  bool input_since_copy_ = false;  // a click or key came after the copy was sent
  QPointer<QProcess> reading_;
  mutable std::optional<QString> desktop_text_;  // read by the reader, until the event loop runs
};

}  // namespace mirevo
