/*
 * Runs the recording listener as a child process of another user and learns how it fares from a
 * file that takes its standard output. The constructor spawns setpriv and polls the file for the
 * line with the port; a start that fails leaves the port at 0 and a reason in why_not_. received()
 * reads the same file past that first line. The destructor kills and reaps the child as long as
 * pid_ is set.
 */
#include "aria2/foreign_listener.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace mirevo::testing {
namespace {

constexpr const char* other_user = "mirevo-test";

std::string output_of(const std::filesystem::path& path) { return read_whole_file(path); }

}  // namespace

ForeignListener::ForeignListener(int port, const std::string& address) {
  if (::geteuid() != 0) {
    why_not_ = "a listener of another user needs root to start it";
    return;
  }
  if (::getpwnam(other_user) == nullptr) {
    why_not_ = std::string("the system user ") + other_user + " is missing (scripts/deps makes it)";
    return;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, (folder_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv{"setpriv",
                                std::string("--reuid=") + other_user,
                                std::string("--regid=") + other_user,
                                "--clear-groups",
                                MIREVO_RECORDING_LISTENER,
                                address,
                                std::to_string(port)};
  // These pointers lead into the strings of argv, so argv must stay unchanged until the spawn.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "setpriv", &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    pid_ = 0;
    why_not_ = "setpriv cannot be started";
    return;
  }
  // Up once it names its port; gone when the port is taken.
  for (int waited = 0; waited < 10000; waited += 20) {
    const std::string out = output_of(folder_ / "out");
    // Both the prefix and the newline are needed, or a half-written "port 68" would pass for a
    // port. With "port 6800\n" the newline is at 9, and substr(5, 4) gives "6800".
    if (const std::size_t end = out.find('\n'); out.rfind("port ", 0) == 0 && end != std::string::npos) {
      port_ = std::stoi(out.substr(5, end - 5));
      return;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, so its id may go to another process; zero keeps the
      // destructor from killing that one.
      pid_ = 0;
      why_not_ = "nothing can listen at " + address + " port " + std::to_string(port) +
                 " (taken, or no such address)";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  why_not_ = "the listener did not come up";
}

ForeignListener::~ForeignListener() {
  if (pid_ == 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::string ForeignListener::received() const {
  const std::string out = output_of(folder_ / "out");
  const std::size_t first_line = out.find('\n');
  return first_line == std::string::npos ? std::string() : out.substr(first_line + 1);
}

}  // namespace mirevo::testing
