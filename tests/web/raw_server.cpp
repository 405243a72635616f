/*
 * Accepts connections on one background thread and handles them one after another, as the mode
 * chosen at construction says. The constructor opens the listener and starts serve(), which passes
 * each connection to one handler and then closes it; silent connections are kept instead. The
 * destructor sets stopping_, which the loops check between short waits, and joins the thread
 * before closing descriptors.
 */
#include "raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/loopback_socket.h"

namespace mirevo::testing {
namespace {

// Knows two spellings of the name and returns 0 when neither is found, meaning no body. stoul
// stops at the first non-digit, so "17\r\nHost" gives 17.
std::size_t content_length(const std::string& head) {
  for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
    const std::size_t at = head.find(name);
    if (at != std::string::npos) return std::stoul(head.substr(at + std::string_view(name).size()));
  }
  return 0;
}

}  // namespace

RawServer::RawServer(Mode mode) : RawServer(mode, {}) {}

RawServer::RawServer(std::string canned_answer) : RawServer(Mode::canned_answer, std::move(canned_answer)) {}

RawServer::RawServer(Mode mode, std::string canned_answer)
    : mode_(mode), canned_answer_(std::move(canned_answer)) {
  // Listener and port must be set before the thread starts, because serve() uses the listener at
  // once.
  listener_ = listen_on_loopback(port_);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  stopping_ = true;
  thread_.join();
  for (const int connection : held_connections_) close(connection);
  close(listener_);
}

std::string RawServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void RawServer::serve() {
  while (!stopping_) {
    if (!wait_readable(listener_, 20)) continue;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    if (mode_ == Mode::silent) {
      // Closing would tell the client that the connection ended; holding it open leaves the client
      // waiting.
      held_connections_.push_back(connection);
      continue;
    }
    if (mode_ == Mode::echo_raw_request) echo_one_request(connection);
    if (mode_ == Mode::canned_answer) answer_one_request(connection);
    if (mode_ == Mode::endless_body) send_endless_body(connection);
    close(connection);
  }
}

void RawServer::answer_one_request(int connection) {
  if (!wait_readable(connection, 2000)) return;
  char buffer[4096];
  if (recv(connection, buffer, sizeof buffer, 0) <= 0) return;
  // MSG_NOSIGNAL turns a client that has already gone into an error return instead of a SIGPIPE
  // that would end the test process.
  send(connection, canned_answer_.data(), canned_answer_.size(), MSG_NOSIGNAL);
}

// Chunks of 64 KiB for as long as the client reads them.
void RawServer::send_endless_body(int connection) {
  if (!wait_readable(connection, 2000)) return;
  char buffer[4096];
  if (recv(connection, buffer, sizeof buffer, 0) <= 0) return;
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
  // The chunk size is written in hexadecimal: 10000 is 65536, the same as 0x10000. No zero-size
  // chunk is ever sent, so the body has no end.
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  if (send(connection, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
  while (!stopping_ && send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) >= 0) {
  }
}

void RawServer::echo_one_request(int connection) {
  std::string request;
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  while (!stopping_) {
    // A request may arrive in pieces, so it is complete only at head, 4 bytes of blank line and
    // the announced body length.
    if (head_end != std::string::npos &&
        request.size() >= head_end + 4 + content_length(request.substr(0, head_end)))
      break;
    if (!wait_readable(connection, 20)) continue;
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
    head_end = request.find("\r\n\r\n");
  }
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
      std::to_string(request.size()) + "\r\n\r\n" + request;
  send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
}

}  // namespace mirevo::testing
