#pragma once
// One HTTP exchange on the event loop of the calling thread. Requests without
// a cookie text share one cookie store for the whole process; a request with
// one sends it verbatim instead.
#include <functional>

#include "core/text.h"

namespace mirevo {

struct HttpRequest {
  Text url{};
  Text method{};     // empty: GET; sent upper-cased
  Text proxy{};      // address [\x01 user [\x01 password]]; blank: direct
  Text user_name{};  // server credentials, offered when the server asks
  Text password{};
  Text user_agent{};        // blank: the default agent
  Text extra_headers{};     // in/out: each line ends in CR LF; holds the lines as sent
  Text post_body{};         // sent only with POST
  int timeout_seconds = 0;  // zero or negative: 15
  Text response_headers{};  // out: raw header text of the final response
  Text cookies{};           // in: cookie text to send; out: the cookies the response set
  bool follow_redirects = true;
  // Each hop ends once its headers are in: the body is never read, and the
  // answer's body is empty. For finding where an address leads.
  bool headers_only = false;
};

// Told once, from the event loop, with the request as it went out (its out
// fields filled in) and the response body: empty on failure, on time-out, and
// when the response is larger than the caps of request_limits.h (then as if
// the network had failed).
using HttpAnswered = std::function<void(HttpRequest& request, Bytes body)>;

// Starts the exchange and returns at once; the answer never comes from inside
// this call. A Qt event loop must run on this thread for it to arrive.
void send_http_request(HttpRequest request, HttpAnswered answered);

}  // namespace mirevo
