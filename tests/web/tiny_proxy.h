#pragma once
// A real forward proxy for the tests: tinyproxy on 127.0.0.1, asking for Basic
// proxy authentication, started by the constructor and stopped by the destructor.
#include <sys/types.h>

#include <string>

namespace mirevo::testing {

class TinyProxy {
 public:
  static constexpr const char* user = "mirevo";
  static constexpr const char* password = "s3cret";

  TinyProxy();
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  // "127.0.0.1:port", the form a proxy text starts with.
  std::string address() const;

 private:
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace mirevo::testing
