// What goes over the wire: header lines, methods, bodies and the cookie text.
#include <gtest/gtest.h>

#include "loopback_server.h"
#include "raw_server.h"
#include "run_request.h"
#include "support/closed_port.h"
#include "test_routes.h"
#include "web/http_test_support.h"
#include "web/system_cookie.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::LoopbackServer;
using testing::query_value;
using testing::RawServer;

// Ends in CRLF like the other header constants here, so the pieces can be joined and compared with
// the wire byte for byte.
const std::string default_accept_line =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

// The defaults in the order the tests expect: Accept, Referer carrying the request's own URL,
// Accept-Language. Form lines, where a test expects them, are appended after this block.
std::string default_lines(const std::string& url) {
  return default_accept_line + "Referer: " + url + "\r\nAccept-Language: zh-cn\r\n";
}

class WireTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
  RawServer raw_{RawServer::Mode::echo_raw_request};
};

TEST_F(WireTest, DefaultLinesGoOutByteForByteAndInOrder) {
  HttpRequest request{.url = raw_.url("/page?a=1")};
  const Bytes wire = run_request(request);
  // run_request writes the completed header text back into the request, so the caller's object and
  // the wire can both be checked.
  EXPECT_EQ(request.extra_headers, default_lines(request.url));
  EXPECT_TRUE(wire.starts_with("GET /page?a=1 HTTP/1.1\r\n")) << wire;
  // The leading CRLF pins the block to the start of a line, and searching for it in one piece
  // proves that nothing is inserted between the defaults.
  EXPECT_NE(wire.find("\r\n" + default_lines(request.url)), std::string::npos) << wire;
  EXPECT_NE(wire.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"),
            std::string::npos);
  EXPECT_EQ(wire.find("Cookie:"), std::string::npos);
  EXPECT_TRUE(wire.ends_with("\r\n\r\n"));
}

TEST_F(WireTest, CallerLinesComeFirstAndSuppressTheirDefaults) {
  // "accept: " in lower case counts, and so does a name that merely ends in Referer.
  HttpRequest request{.url = raw_.url("/p"),
                      .extra_headers = "accept: text/html\r\nX-Referer: elsewhere\r\n"};
  const Bytes wire = run_request(request);
  // Accept and Referer each have a caller's line that counts as theirs, so Accept-Language is the
  // one default left to append.
  const std::string expected = "accept: text/html\r\nX-Referer: elsewhere\r\nAccept-Language: zh-cn\r\n";
  EXPECT_EQ(request.extra_headers, expected);
  EXPECT_NE(wire.find("\r\n" + expected), std::string::npos) << wire;
  // The caller's "X-Referer: elsewhere" does not contain this text; a default Referer, which
  // starts with the http URL, would.
  EXPECT_EQ(wire.find("Referer: http"), std::string::npos);
}

TEST_F(WireTest, LowerCasePostSendsTheFormLinesAndBody) {
  HttpRequest request{.url = raw_.url("/login"), .method = "post", .post_body = "user=a&pass=b%20c"};
  const Bytes wire = run_request(request);
  // The length counts the body as given: "user=a" is 6 bytes, "&" 1 and "pass=b%20c" 10, which
  // makes 17. The escape counts as three bytes and is not decoded.
  const std::string form_lines = "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 17\r\n";
  EXPECT_EQ(request.extra_headers, default_lines(request.url) + form_lines);
  EXPECT_TRUE(wire.starts_with("POST /login HTTP/1.1\r\n")) << wire;
  EXPECT_NE(wire.find("\r\n" + default_lines(request.url) + form_lines), std::string::npos) << wire;
  EXPECT_TRUE(wire.ends_with("\r\n\r\nuser=a&pass=b%20c")) << wire;
}

TEST_F(WireTest, LowerCaseGetSendsNoBody) {
  // A body given with GET is dropped without an error, and the lower-case method still goes out as
  // GET.
  HttpRequest request{.url = raw_.url("/g"), .method = "get", .post_body = "ignored=1"};
  const Bytes wire = run_request(request);
  EXPECT_EQ(request.extra_headers, default_lines(request.url));
  EXPECT_TRUE(wire.starts_with("GET /g HTTP/1.1\r\n"));
  EXPECT_TRUE(wire.ends_with("\r\n\r\n"));
  // The prefix covers Content-Type and Content-Length in one search.
  EXPECT_EQ(wire.find("Content-"), std::string::npos) << wire;
}

TEST_F(WireTest, PostWithoutBodyHasNoFormType) {
  // With an empty body the header text gains no form lines, even for POST. Only Content-Type is
  // ruled out on the wire; whether the client adds a Content-Length of its own is left open.
  HttpRequest request{.url = raw_.url("/empty"), .method = "POST"};
  const Bytes wire = run_request(request);
  EXPECT_EQ(request.extra_headers, default_lines(request.url));
  EXPECT_TRUE(wire.starts_with("POST /empty HTTP/1.1\r\n"));
  EXPECT_EQ(wire.find("Content-Type"), std::string::npos) << wire;
}

TEST_F(WireTest, GivenAgentIsSentAndABlankOneMeansTheDefault) {
  HttpRequest own{.url = raw_.url("/"), .user_agent = "Mirevo Test/1.0"};
  EXPECT_NE(run_request(own).find("\r\nUser-Agent: Mirevo Test/1.0\r\n"), std::string::npos);
  // Three spaces count as no agent at all, so they are replaced and not sent.
  HttpRequest blank{.url = raw_.url("/"), .user_agent = "   "};
  EXPECT_NE(run_request(blank).find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"),
            std::string::npos);
}

TEST_F(WireTest, CookieTextGoesOutVerbatim) {
  // The last item has no "=", which shows that the text is passed on without being parsed as name
  // and value pairs.
  HttpRequest request{.url = raw_.url("/c"), .cookies = "sid=ab12; lang=zh-cn;x"};
  EXPECT_NE(run_request(request).find("\r\nCookie: sid=ab12; lang=zh-cn;x\r\n"), std::string::npos);
}

TEST(HttpMethod, OtherMethodsAreUpperCased) {
  LoopbackServer server;
  HttpRequest request{.url = server.url("/echo/item"), .method = "delete"};
  EXPECT_TRUE(run_request(request).starts_with("method=DELETE\r\ntarget=/echo/item\r\n"));
}

// Here the server sets cookies through real responses, so the tests cover both ways between the
// store and the wire. The store is read back by host alone, without the server's port.
class CookieStoreUse : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
  // Lets the server set the cookies through the store (no cookie text).
  void store_from_server(const std::string& set_cookie_line) {
    HttpRequest request{.url =
                            server_.url("/answer?header=" + query_value("Set-Cookie: " + set_cookie_line))};
    run_request(request);
  }
  LoopbackServer server_;
};

TEST_F(CookieStoreUse, CookieTextNeitherReadsNorUpdatesTheStore) {
  store_from_server("kept=1; Path=/");
  HttpRequest request{.url = server_.url("/answer?header=" + query_value("Set-Cookie: fresh=2")),
                      .cookies = "mine=3"};
  run_request(request);
  // The field is both input and output: "mine=3" was sent, then replaced by what the response set.
  EXPECT_EQ(request.cookies, "fresh=2;");  // the harvest still comes back
  // Had the response reached the store, fresh=2 would show up beside kept=1.
  EXPECT_EQ(get_system_cookie("127.0.0.1"), "kept=1");

  HttpRequest echo{.url = server_.url("/echo"), .cookies = "mine=3"};
  const Bytes body = run_request(echo);
  EXPECT_NE(body.find("\r\nCookie: mine=3\r\n"), std::string::npos) << body;
  EXPECT_EQ(body.find("kept=1"), std::string::npos);
}

TEST_F(CookieStoreUse, BlankCookieTextUsesTheStoreAndReturnsTheHarvest) {
  store_from_server("kept=1; Path=/");
  // Two spaces are treated like an empty string, so the store supplies the Cookie line.
  HttpRequest request{.url = server_.url("/echo"), .cookies = "  "};
  const Bytes body = run_request(request);
  EXPECT_NE(body.find("\r\nCookie: kept=1\r\n"), std::string::npos) << body;
  // The echo response sets no cookie, so even the blank input is replaced by an empty harvest.
  EXPECT_EQ(request.cookies, "");
}

TEST_F(CookieStoreUse, PostedLoginCookiesServeTheNextRequestAndTheStoreReader) {
  // The second cookie has no Path. Its default comes from the request path, and for "/answer" that
  // is "/", so it also matches "/echo/next" below.
  HttpRequest login{.url = server_.url("/answer?header=" + query_value("Set-Cookie: session=abc; Path=/") +
                                       "&header=" + query_value("Set-Cookie: user=42; HttpOnly")),
                    .method = "POST",
                    .post_body = "user=a&password=b"};
  run_request(login);
  // The harvest ends each pair with ";" and no space and drops the attributes, while the store
  // reader joins pairs with "; ". HttpOnly hides the cookie from neither.
  EXPECT_EQ(login.cookies, "session=abc;user=42;");
  EXPECT_EQ(get_system_cookie("127.0.0.1"), "session=abc; user=42");
  HttpRequest next{.url = server_.url("/echo/next")};
  EXPECT_NE(run_request(next).find("\r\nCookie: session=abc; user=42\r\n"), std::string::npos);
}

struct ControlCharacterCase {
  const char* name;
  const char* character;
};

// GoogleTest finds this overload through the namespace and prints the readable name instead of an
// unprintable character.
void PrintTo(const ControlCharacterCase& c, std::ostream* os) { *os << c.name; }

class CookieWithControlCharacter : public ::testing::TestWithParam<ControlCharacterCase> {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
};

// Sent back raw, "sid=abc\rX-Evil: 1" would start a header line of its own.
TEST_P(CookieWithControlCharacter, IsNeitherStoredNorHarvested) {
  // The character lands between "sid=abc" and "X-Evil: 1", inside one Set-Cookie line. A canned
  // answer is used so that these bytes reach the client unaltered.
  RawServer server("HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc" + std::string(GetParam().character) +
                   "X-Evil: 1; Path=/\r\nSet-Cookie: good=1; Path=/\r\nContent-Length: 2\r\n\r\nok");
  HttpRequest request{.url = server.url("/")};
  EXPECT_EQ(run_request(request), "ok");
  // The good cookie comes after the refused one, so this also shows that one bad line does not end
  // the harvest or the storing.
  EXPECT_EQ(request.cookies, "good=1;");
  EXPECT_EQ(get_system_cookie("127.0.0.1"), "good=1");
}

INSTANTIATE_TEST_SUITE_P(Characters, CookieWithControlCharacter,
                         ::testing::Values(ControlCharacterCase{"BareCarriageReturn", "\r"},
                                           ControlCharacterCase{"StartOfHeading", "\x01"},
                                           ControlCharacterCase{"Tab", "\t"},
                                           ControlCharacterCase{"Delete", "\x7f"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ResponseHeaders, AreTheRawTextOfTheResponse) {
  LoopbackServer server;
  HttpRequest request{
      .url = server.url("/answer?status=404&body=gone&header=" + query_value("set-cookie: sid=1; path=/") +
                        "&header=" + query_value("Set-Cookie: bare=2"))};
  EXPECT_EQ(run_request(request), "gone");  // an error page is a body like any other
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 404 Not Found\r\n")) << request.response_headers;
  // The text keeps the CRLF of its last header line but not the empty line that separates headers
  // from body, as the next check confirms.
  EXPECT_TRUE(request.response_headers.ends_with("\r\n"));
  EXPECT_EQ(request.response_headers.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(request.cookies, "sid=1;bare=2;");
}

TEST(ResponseHeaders, LongHeaderTextKeepsItsHarvest) {
  LoopbackServer server;
  HttpRequest request{.url = server.url("/big-headers")};
  EXPECT_EQ(run_request(request), "big");
  // At least 4096 characters must come back, so the header text was not cut at 4095 and the cookie
  // was still found.
  EXPECT_GT(request.response_headers.size(), 4095u);
  EXPECT_EQ(request.cookies, "big=1;");
}

TEST(Failure, RefusedConnectionLeavesUnreadHeaderSpaces) {
  const testing::ClosedPort closed;
  HttpRequest request{.url = closed.root() + "/", .cookies = "a=1"};
  EXPECT_EQ(run_request(request), "");
  // When no response arrives, the header field holds 4096 spaces, which callers can tell apart
  // from the empty string left by an unusable address.
  EXPECT_EQ(request.response_headers, std::string(4096, ' '));
  // The caller's "a=1" is cleared even though the request failed, so input is not mistaken for a
  // harvest.
  EXPECT_EQ(request.cookies, "");
}

TEST(Failure, AddressWithoutAUsablePortOrHostFailsBeforeSending) {
  // An empty port, user information before the host, and a query directly after the host are each
  // refused.
  for (const char* url : {"http://127.0.0.1:/", "http://user:pw@127.0.0.1/", "http://srv?a=1"}) {
    // The fields start out filled so that the checks prove they are emptied, not merely left
    // untouched.
    HttpRequest request{.url = url, .response_headers = "old", .cookies = "a=1"};
    EXPECT_EQ(run_request(request), "") << url;
    EXPECT_EQ(request.response_headers, "") << url;
    EXPECT_EQ(request.cookies, "") << url;
  }
}

}  // namespace
}  // namespace mirevo
