#pragma once
// A cpp-httplib server on 127.0.0.1 and an ephemeral port, serving the test
// routes from its own thread for as long as the object lives.
#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace mirevo::testing {

class LoopbackServer {
 public:
  // Plain HTTP with the test routes.
  LoopbackServer();
  // TLS with the test routes, presenting the given certificate and key.
  LoopbackServer(X509* certificate, EVP_PKEY* key);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://host:port/path" (https for a TLS server).
  std::string url(std::string_view path, std::string_view host = "127.0.0.1") const;

 private:
  void start();

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace mirevo::testing
