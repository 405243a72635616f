#pragma once
// A loopback file server for download tests. A file is served only when the
// request names its path in exactly the bytes it was added under (percent
// escapes included: "%D6%D0" and "%E4%B8%AD" are different files), and, when
// it asks for one, only to a request that carries the cookie; or a target
// redirects. Every request is recorded with its headers.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mirevo::testing {

struct FileRequest {
  std::string target;  // as it came over the wire
  httplib::Headers headers;

  std::string header(const std::string& name) const;
};

class FileServer {
 public:
  FileServer();
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  // `target` is the path (and query) as the server must be asked for it.
  // Another request gets 404, or 403 without `needed_cookie` when one is given.
  // A `pause` between pieces of 16 KiB makes a download that takes a while.
  void add_file(const std::string& target, std::string content, std::string needed_cookie = "",
                std::chrono::milliseconds pause = {});

  // Answers `target` with a redirect to `location`, whoever asks.
  void add_redirect(const std::string& target, std::string location, int status = 302);

  int port() const { return port_; }
  // The address of a target on the given loopback host name.
  std::string url(const std::string& target, const std::string& host = "127.0.0.1") const;

  std::vector<FileRequest> requests() const;

 private:
  struct File {
    std::string content;
    std::string needed_cookie;
    std::chrono::milliseconds pause;
    std::string location;  // set: a redirect with this status
    int status = 200;
  };
  void answer(const httplib::Request& req, httplib::Response& res);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::vector<FileRequest> requests_;
};

}  // namespace mirevo::testing
