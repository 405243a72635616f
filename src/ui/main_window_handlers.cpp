/*
 * Connects the main window's widgets to the functions that decode, encode, download and show text.
 * wire_main_window runs through the controls once; after that each handler works on the shared
 * Session, so data passes between them through its state and window. Handlers keep the session,
 * the window, the download engine and the history by pointer or reference, so these must live as
 * long as the widgets can send events.
 */
#include "ui/main_window_handlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "aria2/aria2_engine.h"
#include "ui/desktop_platform.h"
#include "ui/download_settings_dialog.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "web/program_text.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/decode_dispatcher.h"
#include "window_logic/encode_buttons.h"
#include "window_logic/shown_boxes.h"

namespace mirevo {
namespace {

// A right-button press runs its own handler instead of any click.
class RightPressHandler : public QObject {
 public:
  // The target becomes the parent and deletes this object with itself, which is why callers use a
  // bare new and keep no pointer.
  RightPressHandler(QWidget* target, std::function<void()> handler)
      : QObject(target), handler_(std::move(handler)) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto type = event->type();
    // Qt reports the second press of a quick pair as a double click, so without that type every
    // other fast right press would be lost. The check also makes the cast below valid.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
    handler_();
    return true;
  }

 private:
  std::function<void()> handler_;
};

// What the history window's buttons do in this window: a copy as the
// window's own copies go, and a download again as a press of "立即下载" on
// the addresses.
HistoryWindow::Actions history_actions(Session& session, const AddressOpener& open, Aria2Engine& downloads) {
  // The opener is captured by value because the actions may outlive the reference passed in; the
  // session and the engine are captured by reference.
  return {
      [&session](const QString& addresses) {
        const Text copied = to_program_text(addresses);
        session.window.set_clipboard_text(copied);
        session.state.last_seen_text = copied;
      },
      [&session, open, &downloads](const QString& addresses) {
        // download_now is given no addresses, so they have to be put into the session by
        // show_result first.
        show_result(session, to_program_text(addresses));
        download_now(session, open, downloads);
      },
      [open](const QString& folder) {
        open(to_program_text(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)), [](bool) {});
      },
  };
}

void on_click(QAbstractButton* button, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::clicked, button, [handler = std::move(handler)] { handler(); });
}

}  // namespace

void wire_main_window(MainWindow& window, Session& session, AddressOpener open_address,
                      Aria2Engine& downloads, WindowHistory& history) {
  const MainWindowControls& c = window.controls();
  Session* s = &session;

  window.on_activated([s] {
    // Some desktops (Wayland ones) still activate the main window while the
    // modal login window is open; the login cycle is under way then.
    if (QApplication::activeModalWidget() != nullptr) return;
    if (!s->state.login_in_progress) check_clipboard(*s, ClipboardCheck::if_monitoring);
  });

  on_click(c.decode, [s] { decode_link(*s); });
  new RightPressHandler(c.decode, [s] { show_input(*s, {}); });
  // Takes a copy of the opener, since the history handler further down moves the original away; a
  // use after that one would find it emptied.
  on_click(c.download, [s, &downloads, open = open_address] { download_now(*s, open, downloads); });
  new RightPressHandler(c.download, [s] { show_result(*s, {}); });

  on_click(c.thunder, [s] { encode_thunder(*s); });
  on_click(c.flashget, [s] { encode_flashget(*s); });
  on_click(c.qqdl, [s] { encode_qqdl(*s); });
  on_click(c.rayfile, [s] { encode_fs2you(*s); });
  on_click(c.settings, [&downloads, &window] { open_download_settings(downloads, &window); });
  on_click(c.history, [s, &downloads, &history, &window, open = std::move(open_address)] {
    show_history_window(history, history_actions(*s, open, downloads), &window);
  });

  // The mirror is looked up at the click, not at wiring. Qt sends clicked for the user's choice
  // but not for setChecked, so ticking a button from code shows nothing.
  on_click(c.telecom, [s] { show_result(*s, s->state.share_mirrors.telecom); });
  on_click(c.unicom, [s] { show_result(*s, s->state.share_mirrors.unicom); });
  on_click(c.backup, [s] { show_result(*s, s->state.share_mirrors.backup); });
  // The program's own writes are quiet: only the user's edits get here.
  QObject::connect(c.input, &QPlainTextEdit::textChanged, c.input, [s] { input_edited(s->state); });
  QObject::connect(c.result, &QPlainTextEdit::textChanged, c.result, [s] { result_edited(s->state); });

  MainWindow* w = &window;
  on_click(c.on_top, [w, box = c.on_top] { w->set_always_on_top(box->isChecked()); });
  if (!DesktopPlatform::current().keeps_a_window_on_top()) {
    c.on_top->setEnabled(false);
    c.on_top->setToolTip(QCoreApplication::translate("MainWindow", "Wayland 桌面不允许程序自行置顶窗口"));
  }
}

}  // namespace mirevo
