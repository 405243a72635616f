// Starts a window the way the program does and reports the moment it is first
// painted ("shown"), or, in idle mode, the peak resident memory after a second
// of idling. "bare" makes a plain QWidget instead, as the yardstick.
// Usage: ui-startup-probe mirevo|bare [idle]
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/desktop_app.h"

namespace {

long peak_resident_kb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(bool idle) : idle_(idle) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint || painted_) return false;
    painted_ = true;
    std::puts("shown");
    std::fflush(stdout);
    if (!idle_) _exit(0);  // the time to first paint is all that is measured
    QTimer::singleShot(1000, [] {
      std::printf("vmhwm_kb %ld\n", peak_resident_kb());
      std::fflush(stdout);
      QApplication::quit();
    });
    return false;
  }

 private:
  bool idle_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  FirstPaint watcher(argc > 2 && std::strcmp(argv[2], "idle") == 0);
  std::unique_ptr<mirevo::DesktopApp> desktop;
  std::unique_ptr<QWidget> plain;
  if (bare) {
    plain = std::make_unique<QWidget>();
    plain->resize(491, 316);
    plain->installEventFilter(&watcher);
    plain->show();
  } else {
    desktop = std::make_unique<mirevo::DesktopApp>();
    desktop->window().installEventFilter(&watcher);
    desktop->show();
  }
  return QApplication::exec();
}
