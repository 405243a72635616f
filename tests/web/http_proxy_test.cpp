// Requests through a real forward proxy (tinyproxy on loopback, Basic proxy
// authentication).
#include <gtest/gtest.h>

#include "loopback_server.h"
#include "run_request.h"
#include "test_certificate.h"
#include "tiny_proxy.h"
#include "web/http_test_support.h"

namespace mirevo {
namespace {

using testing::run_request;

using testing::LoopbackServer;
using testing::TestCertificate;
using testing::TinyProxy;

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_cookie_store_for_tests(); }
  std::string proxy_text(const std::string& user, const std::string& password) const {
    return proxy_.address() + "\x01" + user + "\x01" + password;
  }
  LoopbackServer server_;
  TinyProxy proxy_;
};

TEST_F(ProxyTest, CredentialsInTheProxyTextLetTheRequestThrough) {
  HttpRequest request{.url = server_.url("/echo/via"),
                      .proxy = proxy_text(TinyProxy::user, TinyProxy::password)};
  const Bytes body = run_request(request);
  EXPECT_TRUE(body.starts_with("method=GET\r\ntarget=/echo/via\r\n")) << body;
  EXPECT_NE(body.find("tinyproxy"), std::string::npos) << body;  // its Via line
}

TEST_F(ProxyTest, AddressAloneOrUserWithoutPasswordIsRefusedByTheProxy) {
  for (const std::string& proxy : {proxy_.address(), proxy_.address() + "\x01" + TinyProxy::user}) {
    HttpRequest request{.url = server_.url("/echo/via"), .proxy = proxy};
    const Bytes body = run_request(request);
    EXPECT_EQ(body.find("method=GET"), std::string::npos) << body;
    // tinyproxy answers 407 without credentials and 401 with wrong ones.
    EXPECT_NE(request.response_headers.find("\r\nServer: tinyproxy"), std::string::npos)
        << request.response_headers;
  }
}

TEST_F(ProxyTest, BlankProxyTextMeansADirectConnection) {
  HttpRequest request{.url = server_.url("/echo/direct"), .proxy = "  "};
  const Bytes body = run_request(request);
  EXPECT_TRUE(body.starts_with("method=GET\r\n")) << body;
  EXPECT_EQ(body.find("tinyproxy"), std::string::npos);
}

TEST_F(ProxyTest, SecureRequestTunnelsThroughTheProxy) {
  const TestCertificate certificate;
  const LoopbackServer tls(certificate.certificate(), certificate.key());
  trust_only_certificate_file_for_tests(certificate.pem_path());
  HttpRequest request{.url = tls.url("/echo/tunnel", "localhost"),
                      .proxy = proxy_text(TinyProxy::user, TinyProxy::password)};
  const Bytes body = run_request(request);
  trust_only_certificate_file_for_tests({});
  EXPECT_TRUE(body.starts_with("method=GET\r\ntarget=/echo/tunnel\r\n")) << body;
  // The proxy's answer to the tunnel request is not the response.
  EXPECT_TRUE(request.response_headers.starts_with("HTTP/1.1 200 OK\r\n")) << request.response_headers;
}

}  // namespace
}  // namespace mirevo
