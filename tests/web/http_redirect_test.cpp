// Redirects, server credentials, TLS and the addresses whose port and TLS are
// decided separately.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "raw_server.h"
#include "run_request.h"
#include "support/files.h"
#include "test_certificate.h"
#include "test_routes.h"
#include "web/http_test_support.h"
#include "web/system_cookie.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::LoopbackServer;
using testing::query_value;
using testing::RawServer;
using testing::TestCertificate;

std::string redirect_to(const std::string& target, int status = 302, const std::string& set_cookie = {}) {
  std::string path =
      "/answer?status=" + std::to_string(status) + "&body=moved&header=" + query_value("Location: " + target);
  if (!set_cookie.empty()) path += "&header=" + query_value("Set-Cookie: " + set_cookie);
  return path;
}

class RedirectTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
  LoopbackServer server_;
};

TEST_F(RedirectTest, FollowedHopsSendAndStoreCookies) {
  HttpRequest request{.url = server_.url(redirect_to("/echo/after", 302, "hop=1; Path=/"))};
  const Bytes body = run_request(request);
  EXPECT_NE(body.find("target=/echo/after\r\n"), std::string::npos) << body;
  EXPECT_NE(body.find("\r\nCookie: hop=1\r\n"), std::string::npos) << body;
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(request.cookies, "");  // the harvest is the final response's
  EXPECT_EQ(get_system_cookie("127.0.0.1"), "hop=1");
}

TEST_F(RedirectTest, UnfollowedRedirectIsTheResult) {
  HttpRequest request{.url = server_.url(redirect_to("/echo/after", 302, "hop=1")),
                      .follow_redirects = false};
  EXPECT_EQ(run_request(request), "moved");
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 302 Found\r\n"));
  EXPECT_NE(request.response_headers.find("\r\nLocation: /echo/after\r\n"), std::string::npos);
  EXPECT_EQ(request.cookies, "hop=1;");
}

struct MethodCase {
  int status;
  const char* expected_start;
};

void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.status; }

class RedirectedPost : public RedirectTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(RedirectedPost, KeepsOrDropsTheBodyByStatus) {
  HttpRequest request{.url = server_.url(redirect_to("/echo/landing", GetParam().status)),
                      .method = "POST",
                      .post_body = "a=1"};
  const Bytes body = run_request(request);
  EXPECT_TRUE(body.starts_with(GetParam().expected_start)) << body;
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, RedirectedPost,
    ::testing::Values(MethodCase{301, "method=GET\r\n"}, MethodCase{302, "method=GET\r\n"},
                      MethodCase{303, "method=GET\r\n"}, MethodCase{307, "method=POST\r\n"},
                      MethodCase{308, "method=POST\r\n"}),
    [](const auto& param_info) { return "Status" + std::to_string(param_info.param.status); });

TEST_F(RedirectTest, PostTurnedIntoGetCarriesNoLength) {
  HttpRequest request{
      .url = server_.url(redirect_to("/echo/landing", 302)), .method = "POST", .post_body = "a=1"};
  const Bytes body = run_request(request);
  EXPECT_EQ(body.find("Content-Length"), std::string::npos) << body;
  EXPECT_TRUE(body.ends_with("body=")) << body;
}

TEST_F(RedirectTest, CookieTextStaysWithTheAddressedHost) {
  HttpRequest same{.url = server_.url(redirect_to("/echo/same")), .cookies = "secret=1"};
  EXPECT_NE(run_request(same).find("\r\nCookie: secret=1\r\n"), std::string::npos);
  HttpRequest other{.url = server_.url(redirect_to(server_.url("/echo/other", "localhost"))),
                    .cookies = "secret=1"};
  const Bytes body = run_request(other);
  EXPECT_NE(body.find("target=/echo/other"), std::string::npos) << body;
  EXPECT_EQ(body.find("secret=1"), std::string::npos) << body;
}

// A server may point its redirect anywhere; only http and https are fetched,
// never a local file or an address that carries its own body.
TEST_F(RedirectTest, ToAnotherSchemeFailsAndReadsNothing) {
  const testing::TempFolder folder("mirevo-redirect");
  const std::filesystem::path secret = folder / "secret.txt";
  std::ofstream(secret) << "local secret";
  for (const std::string& target : {"file://" + secret.string(), std::string("data:text/plain,planted")}) {
    HttpRequest request{.url = server_.url(redirect_to(target))};
    const Bytes body = run_request(request);
    EXPECT_EQ(body, "") << target;
    EXPECT_EQ(request.response_headers, std::string(4096, ' ')) << target;
  }
}

// The Referer lines of an echoed request, values only.
std::vector<std::string> referers_in(const std::string& echoed) {
  std::vector<std::string> values;
  const std::string name = "\r\nReferer: ";
  for (auto at = echoed.find(name); at != std::string::npos; at = echoed.find(name, at + 1)) {
    const auto start = at + name.size();
    values.push_back(echoed.substr(start, echoed.find("\r\n", start) - start));
  }
  return values;
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

enum class HopTarget { first_server, raw_server_same_host, raw_server_other_host };

// "{first}" stands for the first address, "{first_origin}" and "{raw_origin}"
// for the two servers' "scheme://host:port".
struct RefererCase {
  const char* name;
  HopTarget target;
  const char* caller_referer;  // empty: the default, the first address itself
  const char* sent;            // empty: no Referer at all
};

void PrintTo(const RefererCase& c, std::ostream* os) { *os << c.name; }

class RedirectReferer : public RedirectTest, public ::testing::WithParamInterface<RefererCase> {
 protected:
  std::string with_origins(const std::string& text, const std::string& first) const {
    const std::string first_origin = server_.url("");
    const std::string raw_origin = raw_.url("");
    return replaced(replaced(replaced(text, "{first}", first), "{first_origin}", first_origin),
                    "{raw_origin}", raw_origin);
  }

  RawServer raw_{RawServer::Mode::echo_raw_request};
};

TEST_P(RedirectReferer, IsWholeOnItsOwnOriginAndOnlyTheOriginElsewhere) {
  const RefererCase& c = GetParam();
  // cpp-httplib undoes the escapes of a Referer it reads, so the address
  // that redirects to its own server's echo is written without any.
  const std::string first =
      c.target == HopTarget::first_server ? server_.url("/answer?status=302&header=Location:+/echo/after")
      : c.target == HopTarget::raw_server_same_host
          ? server_.url(redirect_to(raw_.url("/after")))
          : server_.url(redirect_to(replaced(raw_.url("/after"), "127.0.0.1", "localhost")));
  HttpRequest request{.url = first};
  if (*c.caller_referer != '\0') request.extra_headers = with_origins(c.caller_referer, {}) + "\r\n";
  const Bytes echoed = run_request(request);

  ASSERT_NE(echoed.find("/after"), std::string::npos) << echoed;
  const std::string sent = with_origins(c.sent, request.url);
  EXPECT_EQ(referers_in(echoed), sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{sent})
      << echoed;
}

INSTANTIATE_TEST_SUITE_P(
    Hops, RedirectReferer,
    ::testing::Values(
        RefererCase{"SameOriginGetsTheWholeAddress", HopTarget::first_server, "", "{first}"},
        RefererCase{"AnotherPortGetsTheOrigin", HopTarget::raw_server_same_host, "", "{first_origin}/"},
        RefererCase{"AnotherHostGetsTheOrigin", HopTarget::raw_server_other_host, "", "{first_origin}/"},
        RefererCase{"ACallersPageIsCutToItsOrigin", HopTarget::raw_server_other_host,
                    "Referer: http://Share.Example:8080/s/abc?k=1", "http://share.example:8080/"},
        RefererCase{"ACallersPageOnTheHopsOriginStaysWhole", HopTarget::raw_server_same_host,
                    "Referer: {raw_origin}/s/abc?k=1", "{raw_origin}/s/abc?k=1"},
        RefererCase{"ACallersPageWithUserInformationIsNotSent", HopTarget::raw_server_same_host,
                    "Referer: http://user:secret@page.example/s/abc", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ServerCredentials, AreOfferedWhenTheServerAsks) {
  LoopbackServer server;
  HttpRequest request{.url = server.url("/auth"), .user_name = "mirevo user", .password = "open sesame"};
  EXPECT_EQ(run_request(request), "welcome");
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200"));
}

TEST(ServerCredentials, MissingOrWrongOnesGetTheRefusalPage) {
  LoopbackServer server;
  HttpRequest none{.url = server.url("/auth"), .user_name = "  ", .password = "open sesame"};
  EXPECT_EQ(run_request(none), "who are you");
  HttpRequest wrong{.url = server.url("/auth"), .user_name = "mirevo user", .password = "guess"};
  EXPECT_EQ(run_request(wrong), "who are you");
  EXPECT_TRUE(wrong.response_headers.starts_with("HTTP/1.1 401"));
}

TEST(ServerCredentials, DoNotFollowARedirectToAnotherServer) {
  LoopbackServer first;
  LoopbackServer second;
  HttpRequest same{
      .url = first.url(redirect_to("/auth")), .user_name = "mirevo user", .password = "open sesame"};
  EXPECT_EQ(run_request(same), "welcome");
  HttpRequest other{.url = first.url(redirect_to(second.url("/auth"))),
                    .user_name = "mirevo user",
                    .password = "open sesame"};
  EXPECT_EQ(run_request(other), "who are you");
}

class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_cookie_store_for_tests();
    trust_only_certificate_file_for_tests(certificate_.pem_path());
  }
  void TearDown() override {
    trust_only_certificate_file_for_tests({});
    reroute_connections_for_tests({});
  }

  TestCertificate certificate_;
  LoopbackServer tls_{certificate_.certificate(), certificate_.key()};
  LoopbackServer plain_;
};

TEST_F(TlsTest, SecureRequestIsVerifiedAgainstTheTrustedCertificate) {
  HttpRequest request{.url = tls_.url("/echo/secure", "localhost")};
  EXPECT_TRUE(run_request(request).starts_with("method=GET\r\ntarget=/echo/secure\r\n"));
}

TEST_F(TlsTest, UnknownCertificateIsRefused) {
  trust_only_certificate_file_for_tests({});  // the system's store knows nothing of the test certificate
  HttpRequest request{.url = tls_.url("/echo/secure", "localhost")};
  EXPECT_EQ(run_request(request), "");
  EXPECT_EQ(request.response_headers, std::string(4096, ' '));
}

TEST_F(TlsTest, RedirectsCrossBetweenPlainAndSecure) {
  HttpRequest up{.url = plain_.url(redirect_to(tls_.url("/echo/up", "localhost")))};
  EXPECT_TRUE(run_request(up).starts_with("method=GET\r\ntarget=/echo/up\r\n"));
  HttpRequest down{.url = tls_.url(redirect_to(plain_.url("/echo/down")), "localhost")};
  EXPECT_TRUE(run_request(down).starts_with("method=GET\r\ntarget=/echo/down\r\n"));
}

TEST_F(TlsTest, ARedirectFromHttpsToHttpSendsNoReferer) {
  const RawServer raw(RawServer::Mode::echo_raw_request);
  HttpRequest down{.url = tls_.url(redirect_to(raw.url("/down")), "localhost")};
  const Bytes echoed = run_request(down);
  EXPECT_NE(echoed.find("GET /down HTTP/1.1\r\n"), std::string::npos) << echoed;
  EXPECT_EQ(referers_in(echoed), std::vector<std::string>{}) << echoed;
}

TEST_F(TlsTest, HttpsInThePathAloneMeansNoTls) {
  // The port is taken from the address (explicit here), TLS only from "https://".
  HttpRequest explicit_port{.url = plain_.url("/echo/https-guide")};
  EXPECT_TRUE(run_request(explicit_port).starts_with("method=GET\r\ntarget=/echo/https-guide\r\n"));

  // Without a port, "https" anywhere gives 443, still without TLS.
  reroute_connections_for_tests({"localhost:443:127.0.0.1:" + std::to_string(plain_.port())});
  HttpRequest default_port{.url = "http://localhost/echo/https-guide"};
  EXPECT_TRUE(run_request(default_port).starts_with("method=GET\r\ntarget=/echo/https-guide\r\n"));
}

TEST_F(TlsTest, HttpsAddressInTheQueryMeansTls) {
  HttpRequest explicit_port{.url = "http://localhost:" + std::to_string(tls_.port()) + "/echo?to=https://x"};
  EXPECT_TRUE(run_request(explicit_port).starts_with("method=GET\r\ntarget=/echo?to=https://x\r\n"));

  reroute_connections_for_tests({"localhost:443:127.0.0.1:" + std::to_string(tls_.port())});
  HttpRequest default_port{.url = "http://localhost/echo?to=https://x"};
  EXPECT_TRUE(run_request(default_port).starts_with("method=GET\r\ntarget=/echo?to=https://x\r\n"));
}

}  // namespace
}  // namespace mirevo
