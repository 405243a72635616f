// The pure pieces of a request: limits, the header text and the cookie harvest.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "web/request_headers.h"
#include "web/request_limits.h"
#include "web/response_cookies.h"

namespace mirevo {
namespace {

// One time-out in seconds with the two limits in milliseconds expected from it.
struct LimitCase {
  int timeout_seconds;
  int reading_ms;
  int phase_ms;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.timeout_seconds << " s"; }

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, PhasesGetAThirdOfTheTimeOut) {
  const RequestLimits limits = request_limits(GetParam().timeout_seconds);
  EXPECT_EQ(limits.reading_ms, GetParam().reading_ms);
  EXPECT_EQ(limits.phase_ms, GetParam().phase_ms);
}

// Zero and negative values fall back to 15 seconds, so 0 and -5 give the same limits as 15. The
// third is rounded down: 1000 / 3 is 333 and 7000 / 3 is 2333.
INSTANTIATE_TEST_SUITE_P(Seconds, Limits,
                         ::testing::Values(LimitCase{0, 15000, 5000}, LimitCase{-5, 15000, 5000},
                                           LimitCase{1, 1000, 333}, LimitCase{15, 15000, 5000},
                                           LimitCase{7, 7000, 2333}),
                         [](const auto& param_info) {
                           const int seconds = param_info.param.timeout_seconds;
                           // GoogleTest does not allow a minus sign in a test name, so -5 becomes
                           // "Minus5".
                           return (seconds < 0 ? "Minus" : "") +
                                  std::to_string(seconds < 0 ? -seconds : seconds);
                         });

// No line ending is added for the caller: "X-Last: 1" runs straight into "Accept:" and the two
// become one header line. Callers must end their last line with CRLF themselves.
TEST(HeaderText, LinesWithoutTheirEndingAreContinuedByTheDefaults) {
  Text header_text = "X-Last: 1";
  complete_header_text(header_text, "http://srv/", false, 0);
  EXPECT_TRUE(header_text.starts_with("X-Last: 1Accept: image/gif"));
}

// The header text ends up with two lengths, the caller's 99 and the computed 3.
// header_lines_for_client leaves both out, so neither can contradict the length the client writes.
TEST(HeaderText, ACallersContentLengthStaysAndTheClientWritesItsOwn) {
  Text header_text = "Content-Length: 99\r\n";
  complete_header_text(header_text, "http://srv/", true, 3);
  EXPECT_TRUE(header_text.starts_with("Content-Length: 99\r\nAccept: ")) << header_text;
  EXPECT_TRUE(
      header_text.ends_with("Accept-Language: zh-cn\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n"))
      << header_text;
  for (const Text& line : header_lines_for_client(header_text))
    EXPECT_FALSE(line.starts_with("Content-Length"));
}

TEST(HeaderText, ARedirectedHopGetsItsRefererLinesLimited) {
  // Two Referer lines in different letter case, one from an https page and one from an http page,
  // show that each is judged separately.
  std::vector<Text> lines{"Accept: */*", "referer: https://a.example/page?x=1", "X-Kept: 1",
                          "Referer: http://a.example/other"};
  limit_referer(lines, "http://b.example/file");
  // The https page says nothing to an http address; the http one says its origin.
  EXPECT_EQ(lines, (std::vector<Text>{"Accept: */*", "X-Kept: 1", "Referer: http://a.example/"}));
}

// A raw header text and the exact harvest expected from it; the name becomes part of the test's
// name.
struct HarvestCase {
  const char* name;
  const char* header_text;
  const char* harvest;
};

void PrintTo(const HarvestCase& c, std::ostream* os) { *os << c.name; }

class Harvest : public ::testing::TestWithParam<HarvestCase> {};

TEST_P(Harvest, CollectsEachSetCookiePair) {
  EXPECT_EQ(harvest_cookies(GetParam().header_text), GetParam().harvest);
}

// Each accepted cookie gives its name and value followed by ";", so "sid=1; path=/" becomes
// "sid=1;". A control character refuses the whole cookie, even when it sits in an attribute and
// the pair itself is plain, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    HeaderTexts, Harvest,
    ::testing::Values(HarvestCase{"AnyLetterCase",
                                  "HTTP/1.1 200 OK\r\nset-cookie: sid=1; path=/\r\nSet-Cookie: b=2\r\n",
                                  "sid=1;b=2;"},
                      HarvestCase{"NoCookies", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", ""},
                      HarvestCase{"Empty", "", ""},
                      // Only a header named Set-Cookie sets a cookie.
                      HarvestCase{"NameElsewhereOnTheLine",
                                  "HTTP/1.1 200 OK\r\nX-Set-Cookie: a=1\r\nSet-Cookie: b=2\r\n", "b=2;"},
                      HarvestCase{"BareCarriageReturnIsRefused",
                                  "HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc\rX-Evil: 1\r\nSet-Cookie: b=2\r\n",
                                  "b=2;"},
                      HarvestCase{"ControlCharacterInAnAttributeIsRefused",
                                  "HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc; path=/\x01\r\n", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace mirevo
