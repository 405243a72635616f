// The cookie store as get_system_cookie reads it, filled by real responses.
// Host names under .localhost reach the loopback server through the test
// hook's routes, the requests naming them as the user's would.
#include "web/system_cookie.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "loopback_server.h"
#include "run_request.h"
#include "test_certificate.h"
#include "test_routes.h"
#include "web/http_test_support.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::LoopbackServer;
using testing::query_value;
using testing::TestCertificate;

// Lets the server at the address set the cookies, through the store.
void store_cookies_from(const std::string& address, std::initializer_list<std::string> set_cookie_lines) {
  // A cookie without a Path attribute takes its default path from the request. For /answer that is
  // /, so such a cookie is found when the bare host is asked about.
  std::string url = address + "/answer?body=ok";
  // The line must be encoded, or a character with a meaning in queries would split or change it:
  // "Set-Cookie: host=1" travels as Set-Cookie%3A%20host%3D1.
  for (const std::string& line : set_cookie_lines) url += "&header=" + query_value("Set-Cookie: " + line);
  HttpRequest request{.url = url};
  // ASSERT_EQ leaves this helper only. The calling test goes on, so its later clean-up calls still
  // run.
  ASSERT_EQ(run_request(request), "ok");
}

std::string route_to_loopback(const std::string& host, int port) {
  const std::string at = ":" + std::to_string(port);
  return host + at + ":127.0.0.1" + at;
}

class SystemCookie : public ::testing::Test {
 protected:
  // The store and the routes outlive a single test, so both are set afresh here. The server is a
  // member and exists before SetUp runs, which is why its port can be used.
  void SetUp() override {
    clear_cookie_store_for_tests();
    reroute_connections_for_tests({route_to_loopback("www.mirevo.localhost", server_.port())});
  }
  void TearDown() override { reroute_connections_for_tests({}); }
  std::string address(const std::string& host) const {
    return "http://" + host + ":" + std::to_string(server_.port());
  }
  LoopbackServer server_;
};

TEST_F(SystemCookie, HostOnlyCookiesStayWithTheirHostDomainCookiesSpread) {
  store_cookies_from(address("www.mirevo.localhost"), {"host=1", "dom=2; Domain=mirevo.localhost"});
  EXPECT_EQ(get_system_cookie("www.mirevo.localhost"), "host=1; dom=2");
  // The cookies were set through another port. Neither the port nor the path written in the query
  // narrows the answer.
  EXPECT_EQ(get_system_cookie("http://www.mirevo.localhost:8080/any/path"), "host=1; dom=2");
  // No route leads to this host and none is needed, as the question is answered from the store
  // without a connection.
  EXPECT_EQ(get_system_cookie("img.mirevo.localhost"), "dom=2");
  EXPECT_EQ(get_system_cookie("mirevo.localhost"), "dom=2");
  EXPECT_EQ(get_system_cookie("elsewhere.localhost"), "");
}

TEST_F(SystemCookie, CookiesLimitedToAPathAreNotAnsweredForTheHost) {
  store_cookies_from(address("www.mirevo.localhost"), {"deep=3; Path=/echo/inner", "top=4; Path=/"});
  EXPECT_EQ(get_system_cookie("www.mirevo.localhost"), "top=4");
  // The path lies below /echo/inner, so both cookies match, and the one with the longer path is
  // sent first. The echo route ends lines with CRLF, so the search matches the whole header line.
  HttpRequest inner{.url = address("www.mirevo.localhost") + "/echo/inner/page"};
  EXPECT_NE(run_request(inner).find("\r\nCookie: deep=3; top=4\r\n"), std::string::npos);
}

TEST_F(SystemCookie, ExpiredAndDeletedCookiesAreGone) {
  store_cookies_from(address("www.mirevo.localhost"), {"gone=1", "kept=2"});
  // Max-Age=0 replaces the stored cookie of the same name, host and path with an expired one,
  // which removes it. The second line arrives already expired.
  store_cookies_from(address("www.mirevo.localhost"),
                     {"gone=1; Max-Age=0", "old=3; Expires=Thu, 01 Jan 1970 00:00:00 GMT"});
  EXPECT_EQ(get_system_cookie("www.mirevo.localhost"), "kept=2");
}

TEST_F(SystemCookie, SecureCookiesOnlyForASecureQuery) {
  const TestCertificate certificate;
  // The server is built from the certificate's raw pointers. Declared second, it is destroyed
  // first, while they are still valid.
  const LoopbackServer tls(certificate.certificate(), certificate.key());
  trust_only_certificate_file_for_tests(certificate.pem_path());
  reroute_connections_for_tests({route_to_loopback("secure.mirevo.localhost", tls.port())});
  store_cookies_from("https://secure.mirevo.localhost:" + std::to_string(tls.port()),
                     {"tok=9; Secure", "pub=1"});
  // The queries below open no connection, so the trust can be reset before them.
  trust_only_certificate_file_for_tests({});
  EXPECT_EQ(get_system_cookie("https://secure.mirevo.localhost"), "tok=9; pub=1");
  EXPECT_EQ(get_system_cookie("HTTPS://Secure.Mirevo.Localhost/x"), "tok=9; pub=1");
  // A bare host counts as a plain query, so the Secure cookie is held back just as for http.
  EXPECT_EQ(get_system_cookie("secure.mirevo.localhost"), "pub=1");
  EXPECT_EQ(get_system_cookie("http://secure.mirevo.localhost"), "pub=1");
}

TEST_F(SystemCookie, LongCookieTextComesBackWhole) {
  const std::string first = "c1=" + std::string(500, 'a');
  const std::string second = "c2=" + std::string(500, 'b');
  const std::string third = "c3=" + std::string(500, 'c');
  store_cookies_from(address("127.0.0.1"), {first, second, third});
  // Three cookies of 503 characters and two separators of 2 make 1513, so a shortened answer would
  // not compare equal.
  const std::string whole = first + "; " + second + "; " + third;
  EXPECT_EQ(get_system_cookie("127.0.0.1"), whole);
}

class SystemCookieEmpty : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
};

TEST_F(SystemCookieEmpty, NothingStoredGivesTheEmptyText) {
  EXPECT_EQ(get_system_cookie("nothing.localhost"), "");
  EXPECT_EQ(get_system_cookie(""), "");
}

}  // namespace
}  // namespace mirevo
