// Time-outs with timeout_seconds 1 (phases of 333 ms, reading within 1000 ms).
// Durations are checked with wide margins only: they show that the routine
// gives up, not how fast.
#include <gtest/gtest.h>

#include <chrono>

#include "loopback_server.h"
#include "raw_server.h"
#include "run_request.h"
#include "test_routes.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::LoopbackServer;
using testing::query_value;
using testing::RawServer;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(TimeOut, SilentServerIsGivenUp) {
  RawServer silent(RawServer::Mode::silent);
  HttpRequest request{.url = silent.url("/"), .timeout_seconds = 1};
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(run_request(request), "");
  const double elapsed = seconds_since(start);
  EXPECT_GE(elapsed, 0.3);
  EXPECT_LT(elapsed, 3.0);
  EXPECT_EQ(request.response_headers, std::string(4096, ' '));
  EXPECT_EQ(request.cookies, "");
}

TEST(TimeOut, BodyReadPastTheDeadlineIsEmptiedButHeadersAndHarvestStay) {
  LoopbackServer server;
  // Twenty bytes 100 ms apart: data keeps coming, but reading takes 1.9 s.
  HttpRequest request{
      .url = server.url("/answer?chunks=20&every_ms=100&header=" + query_value("Set-Cookie: slow=1")),
      .timeout_seconds = 1};
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(run_request(request), "");
  EXPECT_LT(seconds_since(start), 3.5);
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(request.cookies, "slow=1;");
}

TEST(TimeOut, BodyWithinTheDeadlineArrivesWhole) {
  LoopbackServer server;
  HttpRequest request{.url = server.url("/answer?chunks=3&every_ms=100"), .timeout_seconds = 1};
  EXPECT_EQ(run_request(request), "xxx");
}

TEST(TimeOut, StalledBodyKeepsWhatArrivedBeforeTheDeadline) {
  LoopbackServer server;
  // Phases of 1.666 s and reading within 5 s: the second byte would come 4 s
  // after the first, so the receive time-out fires first and the byte already
  // read is the result.
  HttpRequest request{.url = server.url("/answer?chunks=2&every_ms=4000"), .timeout_seconds = 5};
  EXPECT_EQ(run_request(request), "x");
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n"));
}

}  // namespace
}  // namespace mirevo
