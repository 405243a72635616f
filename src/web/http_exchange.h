#pragma once
// One request and its response on a prepared curl handle: one hop of a
// redirect chain. Waits are bounded by the phase limit and the body by the
// reading limit, both on a monotonic clock.
#include <curl/curl.h>

#include "core/text.h"
#include "web/request_limits.h"

namespace mirevo {

struct HopOutcome {
  bool answered = false;         // the headers of the final response arrived
  Text header_text;              // its status line and header lines, each ending in CR LF
  Bytes body;                    // what was read, also when reading failed midway
  bool reading_overran = false;  // reading the body took longer than the reading limit
  long status = 0;
  Text redirect_url;  // absolute target of a Location header, if any
};

// Sends the request to the address; when feed_store is set, every cookie the
// responses set (authentication rounds included) goes into the cookie store.
HopOutcome perform_hop(CURL* handle, const Text& url, bool feed_store, RequestLimits limits);

}  // namespace mirevo
