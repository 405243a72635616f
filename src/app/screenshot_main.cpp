// Starts the window with a Thunder link on the clipboard, lets the watcher
// decode it, and saves the window as a PNG. Run under a real X server
// (scripts/screenshot uses Xvfb) so fonts and styles are the desktop's.
// Usage: mirevo-screenshot <output.png>
#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <cstdio>

#include "ui/desktop_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  QGuiApplication::clipboard()->setText(
      "Thunder://QUFodHRwOi8vZG93bmxvYWQuZXhhbXBsZS5jb20vdG9vbHMvbWlyZXZvLTEuMy56aXBaWg==");
  mirevo::DesktopApp desktop;
  desktop.show();
  int status = 1;
  QTimer::singleShot(800, [&] {
    status = desktop.window().grab().save(output, "PNG") ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}
