#include "ui/event_pump.h"

#include <QCoreApplication>
#include <ctime>

#include "links/base64.h"

namespace mirevo {
namespace {

constexpr long slice_ns = 10'000'000;

long long coarse_now_ns() {
  // The coarse clock is a plain memory read in the vDSO; its tick (a few ms)
  // is fine enough for a 10 ms slice.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

void pump_events_in_slices() {
  static long long next_slice_ns = 0;
  const long long now = coarse_now_ns();
  if (now < next_slice_ns) return;
  QCoreApplication::processEvents();
  next_slice_ns = coarse_now_ns() + slice_ns;
}

void install_event_pump() { set_event_pump(pump_events_in_slices); }

}  // namespace mirevo
