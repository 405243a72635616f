/*
 * Turns a time-out in seconds into millisecond limits: 0 counts as 15 seconds and gives 15000 for
 * reading, 5000 per phase.
 */
#include "web/request_limits.h"

namespace mirevo {

RequestLimits request_limits(int timeout_seconds) {
  constexpr int default_seconds = 15;
  constexpr int longest_seconds = 2'000'000;  // keeps the milliseconds inside an int
  const int seconds = timeout_seconds <= 0 ? default_seconds : timeout_seconds;
  const int reading_ms = (seconds > longest_seconds ? longest_seconds : seconds) * 1000;
  return {reading_ms, reading_ms / 3};
}

}  // namespace mirevo
