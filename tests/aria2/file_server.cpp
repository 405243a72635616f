/*
 * Answers requests from a table keyed by the exact target, on httplib's threads, while the test
 * thread fills the table and reads the record of requests; one mutex guards both. The constructor
 * binds the port, starts the listening thread and returns once the server runs, so a test can use
 * the address at once. The destructor stops the server and then joins the thread.
 */
#include "file_server.h"

#include <algorithm>
#include <stdexcept>

namespace mirevo::testing {

std::string FileRequest::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

FileServer::FileServer() {
  // Handled keeps httplib from routing the request itself, so the lookup uses the raw target and
  // not the decoded path.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    answer(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  // One request a connection: stopping never waits for an idle keep-alive.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() does nothing to a server that is not listening yet.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FileServer::~FileServer() {
  server_.stop();
  // The thread must end before the members its handlers use are destroyed.
  thread_.join();
}

void FileServer::add_file(const std::string& target, std::string content, std::string needed_cookie,
                          std::chrono::milliseconds pause) {
  std::lock_guard lock(mutex_);
  files_[target] = File{std::move(content), std::move(needed_cookie), pause, {}, 200};
}

void FileServer::add_redirect(const std::string& target, std::string location, int status) {
  std::lock_guard lock(mutex_);
  files_[target] = File{{}, {}, {}, std::move(location), status};
}

std::string FileServer::url(const std::string& target, const std::string& host) const {
  return "http://" + host + ":" + std::to_string(port_) + target;
}

std::vector<FileRequest> FileServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FileServer::answer(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so requests that end in 404 or 403 are seen too.
  requests_.push_back({req.target, req.headers});
  const auto found = files_.find(req.target);
  if (found == files_.end()) {
    res.status = 404;
    return;
  }
  const File& file = found->second;
  if (!file.location.empty()) {
    res.status = file.status;
    res.set_header("Location", file.location);
    return;
  }
  if (!file.needed_cookie.empty() && req.get_header_value("Cookie") != file.needed_cookie) {
    res.status = 403;
    return;
  }
  if (file.pause.count() == 0) return res.set_content(file.content, "application/octet-stream");
  // The provider runs after this method has returned and released the lock, so it captures copies,
  // and its sleeps do not block other requests.
  res.set_content_provider(file.content.size(), "application/octet-stream",
                           [content = file.content, pause = file.pause](
                               std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             std::this_thread::sleep_for(pause);
                             // httplib asks again with what is left: 40 KiB go out as 16, 16 and
                             // 8, with a pause before each piece.
                             return sink.write(content.data() + offset,
                                               std::min<std::size_t>(length, 16 * 1024));
                           });
}

}  // namespace mirevo::testing
