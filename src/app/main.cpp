// Mirevo, the window program: the state, main_window and the event loop.
#include <QApplication>

#include "share/cookie_file.h"
#include "share/service_endpoints.h"
#include "share/share_resolver.h"
#include "ui/desktop_app.h"
#include "ui/event_pump.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  mirevo::install_event_pump();
  const auto endpoints = mirevo::ServiceEndpoints::from_environment();
  mirevo::ShareResolver resolver(endpoints, mirevo::default_cookie_file_path());
  mirevo::DesktopApp desktop(endpoints.web_host());
  // Plugged in before the window shows: its first activation may already
  // take a share-page address from the clipboard.
  desktop.session().resolve_share_page = resolver.hook();
  desktop.show();
  QApplication::exec();
  return 0;  // nothing is saved: every run starts from the built-in defaults
}
