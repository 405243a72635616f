/*
 * Relays HTTP calls on a thread of its own, one connection at a time. serve() accepts a
 * connection, relay_one_call() reads the request, counts it and either posts its body to aria2 and
 * copies the answer back or runs the action, and serve() closes the connection after that one
 * exchange. The destructor joins the thread before it touches listener_, which the thread may
 * close itself.
 */
#include "rpc_relay.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

#include "support/loopback_socket.h"

namespace mirevo::testing {
namespace {

// The body of one HTTP request, read whole; empty when none came.
std::string read_request_body(int connection) {
  std::string request;
  char buffer[4096];
  std::size_t body_start = std::string::npos;
  std::size_t length = 0;
  // A request may come in pieces: until the blank line is found body_start stays npos, then length
  // tells how much more to wait for. Without a Content-Length the body is empty.
  while (body_start == std::string::npos || request.size() < body_start + length) {
    if (!wait_readable(connection, 2000)) return {};
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return {};
    request.append(buffer, static_cast<std::size_t>(got));
    if (body_start != std::string::npos) continue;
    const std::size_t head_end = request.find("\r\n\r\n");
    if (head_end == std::string::npos) continue;
    body_start = head_end + 4;
    std::string head = request.substr(0, head_end);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t field = head.find("\r\ncontent-length:");
    if (field != std::string::npos) length = std::stoul(head.substr(field + 17));
  }
  return request.substr(body_start, length);
}

}  // namespace

RpcRelay::RpcRelay(int aria2_port, int calls_passed_on, std::function<void()> then)
    : aria2_port_(aria2_port), calls_left_(calls_passed_on), then_(std::move(then)) {
  listener_ = listen_on_loopback(port_);
  // The thread starts after listen_on_loopback(), so serve() finds its listener and rpc_url() its
  // port.
  thread_ = std::thread([this] { serve(); });
}

RpcRelay::~RpcRelay() {
  stopping_ = true;
  thread_.join();
  if (listener_ >= 0) close(listener_);
}

void RpcRelay::serve() {
  while (!stopping_) {
    if (!wait_readable(listener_, 20)) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const bool go_on = relay_one_call(connection);
    close(connection);
    if (!go_on) {
      close(listener_);  // from now on the port refuses, as aria2's does
      listener_ = -1;
      return;
    }
  }
}

bool RpcRelay::relay_one_call(int connection) {
  const std::string body = read_request_body(connection);
  // With 2 calls to pass on, the first two find 2 and 1 here; the third finds 0 and runs the
  // action.
  if (calls_left_-- == 0) {
    then_();
    return false;
  }
  httplib::Client aria2("127.0.0.1", aria2_port_);
  const auto answer = aria2.Post("/jsonrpc", body, "application/json");
  if (!answer) return true;
  const std::string reply =
      "HTTP/1.1 " + std::to_string(answer->status) +
      " Relayed\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer->body.size()) +
      "\r\nConnection: close\r\n\r\n" + answer->body;
  send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
  return true;
}

}  // namespace mirevo::testing
