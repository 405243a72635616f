#pragma once
// How long one exchange may take. Connecting, sending and each wait for the
// server get the phase limit; reading the body must end within the reading limit.

namespace mirevo {

struct RequestLimits {
  int reading_ms;  // the time-out itself
  int phase_ms;    // a third of it, truncated
};

// Zero or negative seconds mean the default of 15.
RequestLimits request_limits(int timeout_seconds);

}  // namespace mirevo
