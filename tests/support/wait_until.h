#pragma once
// Waits until a condition holds or a deadline passes, so a test waits for what
// it needs and never hangs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace mirevo::testing {

template <typename Condition, typename Pause>
bool holds_before_deadline(Condition condition, int timeout_ms, Pause pause) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    pause();
  }
  return true;
}

// Runs the event loop meanwhile: for a window inside the test. Objects let
// go with deleteLater go too, as under the program's own loop (processEvents
// alone keeps them, and with them a finished exchange's open connection).
template <typename Condition>
bool wait_until(Condition condition, int timeout_ms = 10000) {
  return holds_before_deadline(condition, timeout_ms, [] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(2);
  });
}

// Runs nothing else meanwhile: for programs outside the test.
template <typename Condition>
bool poll_until(Condition condition, int timeout_ms = 10000) {
  return holds_before_deadline(condition, timeout_ms, [] { QThread::msleep(50); });
}

}  // namespace mirevo::testing
