#pragma once
// A real aria2 for tests: aria2c with its RPC interface on a free loopback
// port, a secret given through a configuration file readable by the user
// alone (never on its command line), downloads into a private folder. It
// stops with the test process even when the test dies, and talks to nothing
// but loopback: no DHT, no local peer discovery, no proxy from the
// environment.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/files.h"

namespace mirevo::testing {

class Aria2Daemon {
 public:
  Aria2Daemon();
  ~Aria2Daemon();
  Aria2Daemon(const Aria2Daemon&) = delete;
  Aria2Daemon& operator=(const Aria2Daemon&) = delete;

  int port() const { return port_; }
  const std::string& secret() const { return secret_; }
  std::string rpc_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/jsonrpc"; }
  // Where the downloads land.
  std::filesystem::path download_dir() const { return folder_ / "downloads"; }

  // Ends aria2 at once, as a crash or the OOM killer would.
  void kill_now();

 private:
  bool start_on(int port);

  TempFolder folder_{"mirevo-aria2"};
  std::string secret_;
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace mirevo::testing
