#pragma once
// How long one HTTP exchange may take and how much of a response it keeps.
#include <cstddef>

namespace mirevo {

// Connecting, sending and each wait for the server get the phase limit;
// reading the body must end within the reading limit.
struct RequestLimits {
  int reading_ms;  // the time-out itself
  int phase_ms;    // a third of it, truncated
};

// Zero or negative seconds mean the default of 15.
RequestLimits request_limits(int timeout_seconds);

// What one response may hold. A share page of the service is some 40 KB and
// an address query answer a few hundred bytes, so the caps are far above any
// real answer and keep a hostile or broken server (the share page comes over
// plain http) from filling memory. Reading stops at a cap and the hop fails.
inline constexpr std::size_t largest_body = std::size_t{4} * 1024 * 1024;
// The status line and header lines of the final response.
inline constexpr std::size_t largest_header_bytes = std::size_t{64} * 1024;

}  // namespace mirevo
