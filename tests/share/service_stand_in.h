#pragma once
// A loopback stand-in of the 115 file-sharing service for tests and benchmarks:
// share pages under /file/<name>, the download-address query (GET /?ct=...),
// and the login form (POST /?ac=login), serving the saved pages of tests/data.
// /file/unavailable is a proxy's 503 page instead of a share page.
// It records what reached it, so tests can look at what went over the wire.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "share/service_endpoints.h"

namespace mirevo::testing {

inline std::string read_share_data(const std::string& name) {
  std::ifstream in(std::string(MIREVO_SHARE_TEST_DATA) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SeenRequest {
  std::string method;
  std::string target;  // path and query
  std::string cookie;  // the Cookie header, empty when none was sent
  std::string body;
};

class ServiceStandIn {
 public:
  // The login route accepts this body only; the session cookies it sets let
  // /file/locked through.
  std::string accepted_login_body;
  // A login post answered with an empty body, as when the post never arrives.
  bool answer_login_with_nothing = false;
  // The download-address query's answer; empty: the query gets no answer.
  std::string query_answer = read_share_data("download_query.json");
  // The query answers only a request that carries the session cookie.
  bool query_needs_login = false;
  static constexpr const char* session_cookie = "sid=good";

  // page_padding: markup added to every page; latency: how long each answer
  // waits, as a real network would make it.
  explicit ServiceStandIn(std::size_t page_padding = 0,
                          std::chrono::milliseconds latency = std::chrono::milliseconds(0))
      : latency_(latency) {
    pages_ = {{"normal", read_share_data("share_page.html")},
              {"single", read_share_data("share_page_single_quoted.html")},
              {"expired", read_share_data("expired_page.html")},
              {"missing", read_share_data("missing_page.html")},
              {"guest", read_share_data("guest_page.html")}};
    for (auto& [name, page] : pages_) pad(page, page_padding);

    server_.Get(R"(/file/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (req.matches[1].str() == "unavailable") {
        res.status = 503;
        res.set_content("<html><body><h1>503 Service Unavailable</h1><p>proxy</p></body></html>",
                        "text/html");
        return;
      }
      res.set_content(page_for(req.matches[1].str(), req.get_header_value("Cookie")),
                      "text/html; charset=utf-8");
    });
    server_.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const bool logged_in = req.get_header_value("Cookie").find(session_cookie) != std::string::npos;
      if (req.get_param_value("ct") != "pickcode" || (query_needs_login && !logged_in)) return;
      res.set_content(query_answer, "application/json");
    });
    server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (answer_login_with_nothing) return;
      const bool accepted = req.get_param_value("ac") == "login" && req.body == accepted_login_body;
      if (accepted) {
        res.set_header("Set-Cookie", std::string(session_cookie) + "; Path=/; HttpOnly");
        res.set_header("Set-Cookie", "uid=7; Path=/");
      }
      res.set_content(accepted ? R"({"state":true})" : R"({"state":false})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing to a server that is not listening yet.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~ServiceStandIn() {
    server_.stop();
    thread_.join();
  }
  ServiceStandIn(const ServiceStandIn&) = delete;
  ServiceStandIn& operator=(const ServiceStandIn&) = delete;

  std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string share_address(const std::string& name) const { return root() + "/file/" + name; }
  ServiceEndpoints endpoints() const {
    ServiceEndpoints endpoints;
    endpoints.web_root = root();
    endpoints.login_url = root() + "/?ac=login";
    return endpoints;
  }

  // The query's answer lists this one address, as the telecom mirror.
  void list_telecom_mirror(const std::string& address) {
    std::string escaped;  // the service escapes the slashes
    for (const char c : address) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    query_answer = R"({"state":true,"data":[{"url":")" + escaped + R"(","desc":"\u7535\u4fe1"}]})";
  }

  // Serves `html` as /file/<name> from now on.
  void add_page(const std::string& name, std::string html) {
    std::lock_guard lock(mutex_);
    pages_[name] = std::move(html);
  }

  std::vector<SeenRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static void pad(std::string& page, std::size_t size) {
    const auto body = page.find("<body>");
    if (size == 0 || body == std::string::npos) return;
    std::string filler;
    while (filler.size() < size) filler += "<div class=\"ad\"><a href=\"/ad\">推荐</a></div>\n";
    page.insert(body + 6, filler);
  }

  std::string page_for(const std::string& name, const std::string& cookie) const {
    std::lock_guard lock(mutex_);
    if (name == "locked") {
      const bool logged_in = cookie.find(session_cookie) != std::string::npos;
      return pages_.at(logged_in ? "normal" : "guest");
    }
    const auto found = pages_.find(name);
    return found == pages_.end() ? pages_.at("missing") : found->second;
  }

  void record(const httplib::Request& req) {
    if (latency_.count() > 0) std::this_thread::sleep_for(latency_);
    std::lock_guard lock(mutex_);
    requests_.push_back({req.method, req.target, req.get_header_value("Cookie"), req.body});
  }

  std::chrono::milliseconds latency_;
  std::map<std::string, std::string> pages_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> requests_;
};

}  // namespace mirevo::testing
