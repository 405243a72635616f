// Mirevo, the window program: the state, main_window and the event loop.
// A later start hands its link to the running window instead.
#include <QApplication>

#include "app/share_resolver_loader.h"
#include "share/service_endpoints.h"
#include "ui/desktop_app.h"
#include "ui/event_pump.h"
#include "ui/instance_socket.h"
#include "ui/window_arguments.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Ties the window to its desktop entry (taskbar icon, Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("mirevo"));
  const QStringList arguments = QApplication::arguments().mid(1);
  const QString socket_path = mirevo::instance_socket_path();
  if (mirevo::hand_over_to_running_window(socket_path, arguments)) return 0;

  mirevo::install_event_pump();
  const auto endpoints = mirevo::ServiceEndpoints::from_environment();
  mirevo::DesktopApp desktop(endpoints.web_host());
  // Plugged in before the window shows: its first activation may already
  // take a share-page address from the clipboard.
  desktop.session().resolve_share_page = mirevo::share_resolver_loaded_on_first_use();
  const auto later_starts = mirevo::serve_later_starts(desktop.window(), desktop.session(), socket_path);
  desktop.show();
  mirevo::take_arguments_when_active(desktop.window(), desktop.session(), arguments);
  QApplication::exec();
  return 0;  // nothing is saved: every run starts from the built-in defaults
}
