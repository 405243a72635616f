// Answers too large to be a page of the service: reading stops at the cap and
// the request fails as if the network had, whatever the server announces.
#include <gtest/gtest.h>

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

class ResponseCaps : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
};

TEST_F(ResponseCaps, BodyOfExactlyTheCapArrivesWhole) {
  for (const std::string& answer : {answer_with_length(largest_body), answer_until_close(largest_body)}) {
    RawServer server(answer);
    HttpRequest request{.url = server.url("/file/big")};
    EXPECT_EQ(run_request(request).size(), largest_body);
    EXPECT_EQ(request.cookies, "seen=1;");
  }
}

TEST_F(ResponseCaps, AnnouncedBodyOverTheCapIsNotRead) {
  RawServer server(answer_with_length(largest_body + 1));
  HttpRequest request{.url = server.url("/file/big")};
  expect_network_failure(request, run_request(request));
}

TEST_F(ResponseCaps, UnannouncedBodyStopsAtTheCap) {
  RawServer server(answer_until_close(largest_body + 1));
  HttpRequest request{.url = server.url("/file/big")};
  expect_network_failure(request, run_request(request));
}

TEST_F(ResponseCaps, EndlessBodyStopsAtTheCap) {
  RawServer server(RawServer::Mode::endless_body);
  // A long time-out: the cap, not the clock, must end this request.
  HttpRequest request{.url = server.url("/file/endless"), .timeout_seconds = 600};
  expect_network_failure(request, run_request(request));
}

// Finding where a download leads must not fetch the download: the headers
// answer, whatever the body would have been.
TEST_F(ResponseCaps, AHeadersOnlyRequestAnswersBeforeAnyCap) {
  for (const std::string& answer :
       {answer_with_length(largest_body + 1), answer_until_close(largest_body + 1)}) {
    RawServer server(answer);
    HttpRequest request{.url = server.url("/file/big"), .headers_only = true};
    EXPECT_EQ(run_request(request), "");
    EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n")) << request.response_headers;
    EXPECT_EQ(request.cookies, "seen=1;");
  }
  RawServer endless(RawServer::Mode::endless_body);
  HttpRequest request{.url = endless.url("/file/endless"), .timeout_seconds = 600, .headers_only = true};
  EXPECT_EQ(run_request(request), "");
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200")) << request.response_headers;
}

TEST_F(ResponseCaps, HeadersOverTheCapFail) {
  RawServer server(answer_with_header_bytes(largest_header_bytes + 1000));
  HttpRequest request{.url = server.url("/")};
  expect_network_failure(request, run_request(request));
}

TEST_F(ResponseCaps, HeadersWithinTheCapAreKept) {
  RawServer server(answer_with_header_bytes(largest_header_bytes - 2000));
  HttpRequest request{.url = server.url("/")};
  EXPECT_EQ(run_request(request), "ok");
  EXPECT_GT(request.response_headers.size(), largest_header_bytes - 2000);
}

}  // namespace
}  // namespace mirevo
