#pragma once
// One request and its response on a prepared curl handle: one hop of a
// redirect chain. Waits are bounded by the phase limit and the body by the
// reading limit, both on a monotonic clock.
#include <curl/curl.h>

#include <cstddef>

#include "core/text.h"

namespace mirevo {

// How long one exchange may take. Connecting, sending and each wait for the
// server get the phase limit; reading the body must end within the reading limit.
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
// Every header line of the hop, interim answers included.
inline constexpr std::size_t largest_header_bytes = std::size_t{64} * 1024;

struct HopOutcome {
  bool answered = false;         // the headers of the final response arrived
  Text header_text;              // its status line and header lines, each ending in CR LF
  Bytes body;                    // what was read, also when reading failed midway
  bool reading_overran = false;  // reading the body took longer than the reading limit
  bool oversized = false;        // the headers or the body passed their cap: nothing is kept
  long status = 0;
  Text redirect_url;  // absolute target of a Location header, if any
};

// Sends the request to the address; when feed_store is set, every cookie the
// responses set (authentication rounds included) goes into the cookie store.
HopOutcome perform_hop(CURL* handle, const Text& url, bool feed_store, RequestLimits limits);

}  // namespace mirevo
