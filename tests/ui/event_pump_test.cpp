// The pump the window hands to the Base64 decoder.
#include "ui/event_pump.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "links/base64.h"
#include "links/schemes.h"

namespace mirevo {
namespace {

class EventPump : public ::testing::Test {
 protected:
  EventPump() { install_event_pump(); }
  ~EventPump() override { set_event_pump(nullptr); }
};

TEST_F(EventPump, PendingEventsRunInsideALongDecode) {
  QThread::msleep(15);  // a fresh time slice, whatever ran before
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  const Text link = build_thunder_link(Text(3'000'000, 'a'));
  decode_thunder_link(link);
  EXPECT_TRUE(ran) << "the timer ran during the decode, not after it";
}

TEST_F(EventPump, DispatchesAtMostOncePerTimeSlice) {
  int dispatches = 0;
  QTimer ticker;
  ticker.setInterval(0);  // fires on every dispatch of the event loop
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++dispatches; });
  ticker.start();
  QElapsedTimer clock;
  clock.start();
  long calls = 0;
  while (clock.elapsed() < 60) {
    pump_events_in_slices();
    ++calls;
  }
  EXPECT_GT(calls, 1000);
  EXPECT_GE(dispatches, 1);
  EXPECT_LE(dispatches, 8) << "60 ms hold at most 7 slices of 10 ms";
}

}  // namespace
}  // namespace mirevo
