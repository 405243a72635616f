#pragma once
// A bare TCP server on 127.0.0.1 for what cpp-httplib hides: it answers each
// request with the request's exact bytes as the body (header lines in the
// order they went over the wire), or accepts and never says a word, or
// answers with bytes given by the test (a header no library would write),
// or sends a body that never ends.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mirevo::testing {

class RawServer {
 public:
  enum class Mode { echo_raw_request, silent, endless_body, canned_answer };

  explicit RawServer(Mode mode);
  // Answers every request with exactly these bytes, then closes.
  explicit RawServer(std::string canned_answer);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path) const;

 private:
  RawServer(Mode mode, std::string canned_answer);
  void serve();
  void echo_one_request(int connection);
  void answer_one_request(int connection);
  void send_endless_body(int connection);

  Mode mode_;
  std::string canned_answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<int> held_connections_;
  std::thread thread_;
};

}  // namespace mirevo::testing
