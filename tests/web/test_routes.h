#pragma once
// Routes of the loopback test server:
//   /echo...     any method: "method=", "target=", every header line as
//                received ("Name: value"), then "body=" and the body
//   /answer      status=N, header=Name: value (repeatable), body=..., wait_ms=
//                (silence before the answer), chunks=N&every_ms=M (a body of N bytes
//                M ms apart)
//   /auth        200 "welcome" for Basic "mirevo user" / "open sesame", else 401
//   /big-headers about 6 KB of header lines, then Set-Cookie: big=1
#include <httplib.h>

#include <string>
#include <string_view>

namespace mirevo::testing {

void add_test_routes(httplib::Server& server);

// Percent-encodes a query parameter value.
std::string query_value(std::string_view value);

}  // namespace mirevo::testing
