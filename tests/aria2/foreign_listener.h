#pragma once
// A listener of another user's on a TCP port of this machine: the recording
// listener run as the system user mirevo-test (made by scripts/deps), through
// setpriv. Only root may start it; `why_not()` says why none runs.
#include <sys/types.h>

#include <string>

#include "support/files.h"

namespace mirevo::testing {

class ForeignListener {
 public:
  // Port 0: any free one.
  explicit ForeignListener(int port = 0, const std::string& address = "127.0.0.1");
  ~ForeignListener();
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  bool running() const { return port_ != 0; }
  const std::string& why_not() const { return why_not_; }
  int port() const { return port_; }
  std::string rpc_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/jsonrpc"; }
  // "connection" for each connection, then what came through it.
  std::string received() const;

 private:
  TempFolder folder_{"mirevo-foreign"};
  pid_t pid_ = 0;
  int port_ = 0;
  std::string why_not_;
};

}  // namespace mirevo::testing
