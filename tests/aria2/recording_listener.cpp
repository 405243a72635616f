// A stand-in for an aria2 run by another user of the machine: it listens on
// a TCP port, writes to standard output the port it got ("port N"), then
// "connection" for each connection and every byte it receives, and answers
// each as aria2 would answer getVersion. It ends with its parent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void write_out(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void write_out(const std::string& text) { write_out(text.data(), text.size()); }

// Everything the peer sends until it pauses.
void record(int connection) {
  char buffer[4096];
  pollfd waiting{connection, POLLIN, 0};
  while (::poll(&waiting, 1, 300) > 0) {
    const ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got <= 0) return;
    write_out(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

// recording-listener <IPv4 or IPv6 address> <port, 0 for any>
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const bool v6 = std::strchr(argv[1], ':') != nullptr;
  const int listener = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  sockaddr_storage address{};
  socklen_t length = 0;
  const auto port = static_cast<in_port_t>(htons(static_cast<uint16_t>(std::atoi(argv[2]))));
  if (v6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = port;
    if (::inet_pton(AF_INET6, argv[1], &in6->sin6_addr) != 1) return 2;
    length = sizeof *in6;
  } else {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
    in4->sin_family = AF_INET;
    in4->sin_port = port;
    if (::inet_pton(AF_INET, argv[1], &in4->sin_addr) != 1) return 2;
    length = sizeof *in4;
  }
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // A port just left by a test's own server may still hold closed connections.
  const int reuse = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (listener < 0 || ::bind(listener, generic, length) != 0 || ::listen(listener, 16) != 0 ||
      ::getsockname(listener, generic, &length) != 0) {
    return 1;
  }
  const int bound = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                             : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  write_out("port " + std::to_string(bound) + "\n");
  static const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: 63\r\n\r\n"
      "{\"id\":\"mirevo-1\",\"jsonrpc\":\"2.0\",\"result\":{\"version\":\"1.37.0\"}}";
  while (true) {
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) continue;
    write_out("connection\n");
    record(connection);
    (void)!::write(connection, answer.data(), answer.size());
    ::close(connection);
  }
}
