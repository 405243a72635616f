#include "ui/desktop_app.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include "ui/main_window_handlers.h"
#include "ui/program_text.h"

namespace mirevo {
namespace {

// gio and xdg-open return within moments when a handler exists; a slower one
// is left to finish on its own.
constexpr int opener_wait_ms = 5000;

void centre_on_screen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

// The creation handler: 100 pixels up and 60 left of the centred position,
// then the recognised prefixes. Nothing pulls the window back onto a small screen.
void on_created(QWidget& window, AppState& state, std::string_view web_root) {
  window.move(window.pos() - QPoint(60, 100));
  state.scheme_prefixes = recognised_prefixes(web_root);
}

}  // namespace

DesktopApp::DesktopApp(std::string_view web_root) : port_(window_, state_), session_{state_, port_, {}} {
  centre_on_screen(window_);
  on_created(window_, state_, web_root);
  wire_main_window(window_, session_, open_with_desktop);
}

void DesktopApp::show() {
  window_.show();
  // Without a window manager nobody gives the new window the focus.
  window_.activateWindow();
}

bool open_with_desktop(const Text& address) {
  // The text goes as one argument, never through a shell, and never through
  // QUrl, which would take a Base64 payload for a host name and lower-case it,
  // refuse one ending in '=', and cannot hold an ed2k:// address.
  const QString text = to_qstring(address);
  QString program = QStringLiteral("gio");
  QStringList arguments{QStringLiteral("open"), text};
  // gio hands the text on unchanged and finds the handler whatever the
  // scheme's letter case; it also goes through the desktop portal in a sandbox.
  if (QStandardPaths::findExecutable(program).isEmpty()) {
    // xdg-open looks handlers up by the scheme's exact name, which schemes
    // ignore, so only the scheme is lower-cased. (Without a known desktop it
    // takes a scheme with a digit, fs2you, for a file name.)
    const qsizetype colon = text.indexOf(':');
    program = QStringLiteral("xdg-open");
    arguments = {text.left(colon).toLower() + text.mid(colon)};
  }
  // Both return once the handler is started; their status tells whether the
  // desktop had a program for the address at all.
  QProcess opener;
  opener.setProcessChannelMode(QProcess::ForwardedChannels);
  opener.start(program, arguments);
  if (!opener.waitForStarted()) return false;
  if (!opener.waitForFinished(opener_wait_ms)) return true;  // still handing over: assume it took it
  return opener.exitStatus() == QProcess::NormalExit && opener.exitCode() == 0;
}

}  // namespace mirevo
