/*
 * Runs a tinyproxy process for as long as a TinyProxy object lives. The constructor reserves a
 * port, writes a configuration into a private temporary folder, starts the program and polls until
 * the port accepts connections. The reserving socket is held open through all of this and closed
 * last. The destructor stops the process before it deletes the folder.
 */
#include "tiny_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

// Handed to the child so that it inherits the environment of the test run.
extern char** environ;

namespace mirevo::testing {
namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

// tinyproxy wants a fixed port in its configuration. The kernel picks a free
// one and the socket keeps it taken until tinyproxy listens there: both ask
// for address reuse, which lets tinyproxy bind beside a socket that does not
// listen, while no other program's request for a free port can get it.
int reserve_loopback_port(int& port) {
  const int reserved = socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // Address reuse must be set before bind to count for it. Port 0 asks the kernel to choose, and
  // getsockname then overwrites address with the port it chose.
  if (reserved < 0 || setsockopt(reserved, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(reserved, generic, length) != 0 || getsockname(reserved, generic, &length) != 0) {
    throw std::runtime_error("cannot reserve a port for the proxy");
  }
  port = ntohs(address.sin_port);
  // The caller owns the descriptor and must close it.
  return reserved;
}

// The reserving socket is bound but never listens, so it cannot answer this probe. A connection
// therefore means that the proxy is up.
bool accepts_connections(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(port);
  const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

}  // namespace

TinyProxy::TinyProxy() {
  const int reserved = reserve_loopback_port(port_);
  std::string folder = (std::filesystem::temp_directory_path() / "mirevo-proxy-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a proxy folder");
  folder_ = folder;
  const std::string config = folder_ + "/tinyproxy.conf";
  // The stream is a temporary, closed at the end of this statement, so the configuration is
  // complete on disk before the program starts.
  std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                        << "Allow 127.0.0.1\nBasicAuth " << user << " " << password << "\n"
                        << "LogLevel Critical\nPidFile \"" << folder_ << "/tinyproxy.pid\"\n";
  // The argument array needs writable char pointers, so each text lives in a string of its own
  // until the spawn call returns.
  std::string program = "tinyproxy";
  // In the foreground tinyproxy does not detach, so pid_ stays the process that the destructor
  // must stop.
  std::string foreground = "-d";
  std::string config_flag = "-c";
  std::string config_path = config;
  char* arguments[] = {program.data(), foreground.data(), config_flag.data(), config_path.data(), nullptr};
  if (posix_spawnp(&pid_, "tinyproxy", nullptr, nullptr, arguments, environ) != 0) {
    throw std::runtime_error("cannot start tinyproxy");
  }
  // At most 300 pauses of 10 ms, about three seconds.
  for (int attempt = 0; attempt < 300 && !accepts_connections(port_); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(reserved);
}

TinyProxy::~TinyProxy() {
  kill(pid_, SIGTERM);
  // Waiting collects the child's exit status and makes sure it no longer uses the folder.
  waitpid(pid_, nullptr, 0);
  // The overload with an error code reports failure without throwing, as a destructor must not.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TinyProxy::address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace mirevo::testing
