#pragma once
// Stands between a client and aria2 on loopback and passes a given number of
// RPC calls on; at the next call it runs the test's action (killing aria2),
// drops that call unanswered and stops listening, so the client meets what a
// dead aria2 leaves: a connection closed mid-call, then a refused port. This
// puts aria2's death at an exact point of a batch, between two calls.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace mirevo::testing {

class RpcRelay {
 public:
  RpcRelay(int aria2_port, int calls_passed_on, std::function<void()> then);
  ~RpcRelay();
  RpcRelay(const RpcRelay&) = delete;
  RpcRelay& operator=(const RpcRelay&) = delete;

  std::string rpc_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/jsonrpc"; }

 private:
  void serve();
  // False once the action has run.
  bool relay_one_call(int connection);

  int aria2_port_;
  int calls_left_;
  std::function<void()> then_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace mirevo::testing
