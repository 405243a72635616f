#pragma once
// Runs the event loop until a condition holds or a deadline passes, so a
// window test waits for what it needs and never hangs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace mirevo::testing {

template <typename Condition>
bool wait_until(Condition condition, int timeout_ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace mirevo::testing
