// Mirevo, the window program: the state, main_window and the event loop.
#include <QApplication>

#include "ui/desktop_app.h"
#include "ui/event_pump.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  mirevo::install_event_pump();
  mirevo::DesktopApp desktop;
  desktop.show();
  QApplication::exec();
  return 0;  // nothing is saved: every run starts from the built-in defaults
}
