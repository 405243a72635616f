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

// tinyproxy wants a fixed port in its configuration: borrow one from the kernel.
int free_loopback_port() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  bind(probe, generic, length);
  getsockname(probe, generic, &length);
  close(probe);
  return ntohs(address.sin_port);
}

bool accepts_connections(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(port);
  const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

}  // namespace

TinyProxy::TinyProxy() : port_(free_loopback_port()) {
  char folder[] = "/tmp/mirevo-proxy-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a proxy folder");
  folder_ = folder;
  const std::string config = folder_ + "/tinyproxy.conf";
  std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                        << "Allow 127.0.0.1\nBasicAuth " << user << " " << password << "\n"
                        << "LogLevel Critical\nPidFile \"" << folder_ << "/tinyproxy.pid\"\n";
  std::string program = "tinyproxy";
  std::string foreground = "-d";
  std::string config_flag = "-c";
  std::string config_path = config;
  char* arguments[] = {program.data(), foreground.data(), config_flag.data(), config_path.data(), nullptr};
  if (posix_spawnp(&pid_, "tinyproxy", nullptr, nullptr, arguments, environ) != 0) {
    throw std::runtime_error("cannot start tinyproxy");
  }
  for (int attempt = 0; attempt < 300 && !accepts_connections(port_); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TinyProxy::~TinyProxy() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TinyProxy::address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace mirevo::testing
