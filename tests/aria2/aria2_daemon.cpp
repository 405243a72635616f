/*
 * Runs one aria2c child for a test and ends it with the object. The constructor writes the secret
 * to a configuration file, then tries up to three ports; each try spawns aria2c and polls the port
 * until it accepts a connection, the child exits or ten seconds pass. The methods share pid_: when
 * it is not zero, there is a child still to be killed and reaped.
 */
#include "aria2_daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/closed_port.h"

namespace mirevo::testing {
namespace {

// A port that was free a moment ago; aria2 may lose it to another program,
// and then the start is tried again.
int free_loopback_port() { return ClosedPort().port(); }

// A completed connect is the sign that the RPC port is open; nothing is sent over it.
bool accepts_connections(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

// The test's environment without proxy settings, which aria2 would obey.
std::vector<std::string> environment_without_proxies() {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable(*entry);
    // Names are compared in lower case because both spellings are in use: HTTP_PROXY and
    // https_proxy go, and so does no_proxy, while PATH stays.
    std::string name = variable.substr(0, variable.find('='));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.ends_with("_proxy")) kept.push_back(std::move(variable));
  }
  return kept;
}

// The form exec wants for argv and envp, with a null pointer as the end. The pointers lead into
// the strings of `texts`, which must outlive the call and stay unchanged.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Aria2Daemon::Aria2Daemon() : secret_("test-secret-" + std::to_string(::getpid())) {
  std::filesystem::create_directory(download_dir());
  const std::filesystem::path conf = folder_ / "aria2.conf";
  // Mode 0600 is given at creation, so at no moment can other users read the secret.
  const int fd = ::open(conf.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string line = "rpc-secret=" + secret_ + "\n";
  const bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("cannot write the aria2 configuration");
  // No destructor runs for a constructor that throws, so a failed start_on must leave no child
  // behind.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (start_on(free_loopback_port())) return;
  }
  throw std::runtime_error("aria2c did not start");
}

bool Aria2Daemon::start_on(int port) {
  std::vector<std::string> args{"aria2c",
                                "--enable-rpc",
                                "--rpc-listen-port=" + std::to_string(port),
                                "--conf-path=" + (folder_ / "aria2.conf").string(),
                                "--dir=" + download_dir().string(),
                                "--quiet",
                                "--stop-with-process=" + std::to_string(::getpid()),
                                "--enable-dht=false",
                                "--enable-dht6=false",
                                "--bt-enable-lpd=false",
                                "--enable-peer-exchange=false",
                                "--disable-ipv6=true",
                                "--max-tries=1",
                                "--retry-wait=0"};
  std::vector<std::string> environment = environment_without_proxies();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&pid_, "aria2c", &files, nullptr, pointers_to(args).data(),
                                   pointers_to(environment).data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) throw std::runtime_error("cannot run aria2c");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (accepts_connections(port)) {
      port_ = port;
      return true;
    }
    int status = 0;
    // With WNOHANG this returns 0 while the child runs. Once it has exited the call reaps it, and
    // pid_ is cleared so that kill_now cannot signal a later process with the same number.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // the port was taken meanwhile
      pid_ = 0;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill_now();
  return false;
}

void Aria2Daemon::kill_now() {
  if (pid_ == 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

// Runs before folder_ is destroyed, so aria2 no longer writes there by then.
Aria2Daemon::~Aria2Daemon() { kill_now(); }

}  // namespace mirevo::testing
