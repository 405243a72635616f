/*
 * Runs a cpp-httplib server on a thread of its own. Both constructors end in start(), which adds
 * the routes, binds a port, starts the thread and waits until the server runs.
 */
#include "loopback_server.h"

#include <chrono>

#include "test_routes.h"

namespace mirevo::testing {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { start(); }

LoopbackServer::LoopbackServer(X509* certificate, EVP_PKEY* key)
    : server_(std::make_unique<httplib::SSLServer>(certificate, key)), tls_(true) {
  start();
}

void LoopbackServer::start() {
  add_test_routes(*server_);
  // Binding before the thread starts means port_ is set before url() can read it.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only takes effect once the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // Must precede join(), since the thread stays in listen_after_bind() until stopped.
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::url(std::string_view path, std::string_view host) const {
  return std::string(tls_ ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_) +
         std::string(path);
}

}  // namespace mirevo::testing
