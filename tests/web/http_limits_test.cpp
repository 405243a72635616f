// Answers too large to be a page of the service: reading stops at the cap and
// the request fails as if the network had, whatever the server announces.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "raw_server.h"
#include "run_request.h"
#include "web/cookie_store.h"
#include "web/http_test_support.h"
#include "web/request_limits.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::RawServer;

std::string answer_with_length(std::size_t body_size) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body_size) +
         "\r\nSet-Cookie: seen=1\r\n\r\n" + std::string(body_size, 'x');
}

// No length: the body runs until the server closes the connection.
std::string answer_until_close(std::size_t body_size) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nSet-Cookie: seen=1\r\n\r\n" +
         std::string(body_size, 'x');
}

std::string answer_with_header_bytes(std::size_t header_bytes) {
  // Names of their own: repeated names may reach the header text joined into one line.
  std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
  for (int line = 0; answer.size() < header_bytes; ++line)
    answer += "X-Filler-" + std::to_string(line) + ": " + std::string(1000, 'h') + "\r\n";
  return answer + "\r\nok";
}

void expect_network_failure(const HttpRequest& request, const Bytes& body) {
  EXPECT_EQ(body.size(), 0u);
  EXPECT_EQ(request.response_headers, std::string(4096, ' '));
  EXPECT_EQ(request.cookies, "");
  EXPECT_EQ(cookie_store::cookies_for(request.url), "") << "a refused response left its cookie in the store";
}

// The canned answer, or none for a chunked body that never ends; what a
// request that is answered gets: its body's size, at least so many header
// bytes, and the cookies the answer set.
struct CapCase {
  const char* name;
  std::string answer;
  bool headers_only;
  bool answered;
  std::size_t body_size = 0;
  std::size_t header_bytes = 0;
  const char* cookies = "seen=1;";
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class ResponseCaps : public ::testing::TestWithParam<CapCase> {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
};

TEST_P(ResponseCaps, StopReadingAtTheCap) {
  const CapCase& c = GetParam();
  const auto server = c.answer.empty() ? std::make_unique<RawServer>(RawServer::Mode::endless_body)
                                       : std::make_unique<RawServer>(c.answer);
  // A long time-out: the cap, not the clock, must end an endless body.
  HttpRequest request{.url = server->url("/file"), .timeout_seconds = 600, .headers_only = c.headers_only};
  const Bytes body = run_request(request);
  if (!c.answered) return expect_network_failure(request, body);
  EXPECT_EQ(body.size(), c.body_size);
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n")) << request.response_headers;
  EXPECT_GT(request.response_headers.size(), c.header_bytes);
  EXPECT_EQ(request.cookies, c.cookies);
}

// Finding where a download leads must not fetch the download: a request for
// the headers alone is answered, whatever the body would have been.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseCaps,
    ::testing::Values(
        CapCase{"BodyOfTheCapAnnounced", answer_with_length(largest_body), false, true, largest_body},
        CapCase{"BodyOfTheCapUntilClose", answer_until_close(largest_body), false, true, largest_body},
        CapCase{"BodyOverTheCapAnnounced", answer_with_length(largest_body + 1), false, false},
        CapCase{"BodyOverTheCapUntilClose", answer_until_close(largest_body + 1), false, false},
        CapCase{"EndlessBody", "", false, false},
        CapCase{"HeadersOnlyOverTheCapAnnounced", answer_with_length(largest_body + 1), true, true},
        CapCase{"HeadersOnlyOverTheCapUntilClose", answer_until_close(largest_body + 1), true, true},
        CapCase{"HeadersOnlyEndless", "", true, true, 0, 0, ""},
        CapCase{"HeadersOverTheCap", answer_with_header_bytes(largest_header_bytes + 1000), false, false},
        CapCase{"HeadersWithinTheCap", answer_with_header_bytes(largest_header_bytes - 2000), false, true, 2,
                largest_header_bytes - 2000, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace mirevo
