/*
 * Gives the loopback server handlers whose replies a test can steer or inspect. The echo handler
 * reports the request back as text, while the answer handler builds its status, headers, delay and
 * body from query parameters. The remaining two supply an authentication challenge and an
 * oversized header block. Tests encode parameter values with query_value, and the server's query
 * parser undoes that before a handler sees them.
 */
#include "test_routes.h"

#include <chrono>
#include <thread>

namespace mirevo::testing {
namespace {

// Every header sits between two CRLF pairs, the first one ending the target line, so a test can
// search for a complete line.
void echo(const httplib::Request& request, httplib::Response& response) {
  std::string text = "method=" + request.method + "\r\ntarget=" + request.target + "\r\n";
  for (const auto& [name, value] : request.headers) text += name + ": " + value + "\r\n";
  text += "body=" + request.body;
  response.set_content(text, "text/plain");
}

// The fallback serves an absent parameter; one that is present must begin with a number for
// std::stoi.
int int_param(const httplib::Request& request, const char* name, int fallback) {
  return request.has_param(name) ? std::stoi(request.get_param_value(name)) : fallback;
}

void answer(const httplib::Request& request, httplib::Response& response) {
  // Sleeping before anything is set keeps the client waiting without even a status line.
  std::this_thread::sleep_for(std::chrono::milliseconds(int_param(request, "wait_ms", 0)));
  response.status = int_param(request, "status", 200);
  for (std::size_t i = 0; i < request.get_param_value_count("header"); ++i) {
    const std::string line = request.get_param_value("header", i);
    // For "Set-Cookie: host=1" the colon is at 10, so the name is the first 10 characters and the
    // value starts at 12. The line must contain a colon followed by a space.
    const std::size_t colon = line.find(": ");
    // emplace adds without replacing, so several Set-Cookie lines stay separate.
    response.headers.emplace(line.substr(0, colon), line.substr(colon + 2));
  }
  const int chunks = int_param(request, "chunks", 0);
  if (chunks == 0) {
    response.set_content(request.get_param_value("body"), "text/plain");
    return;
  }
  const int every_ms = int_param(request, "every_ms", 100);
  // The provider runs after this handler has returned, so it captures its numbers by value. It is
  // called again with the count of bytes sent so far: chunks=3 writes at offsets 0, 1 and 2,
  // pauses before the last two, and finishes at 3.
  response.set_chunked_content_provider("text/plain",
                                        [chunks, every_ms](size_t offset, httplib::DataSink& sink) {
                                          if (static_cast<int>(offset) >= chunks) {
                                            sink.done();
                                            return true;
                                          }
                                          if (offset > 0)
                                            std::this_thread::sleep_for(std::chrono::milliseconds(every_ms));
                                          // A failed write returns false, which ends the transfer.
                                          return sink.write("x", 1);
                                        });
}

void auth(const httplib::Request& request, httplib::Response& response) {
  // base64 of "mirevo user:open sesame"
  if (request.get_header_value("Authorization") == "Basic bWlyZXZvIHVzZXI6b3BlbiBzZXNhbWU=") {
    response.set_content("welcome", "text/plain");
    return;
  }
  response.status = 401;
  response.set_header("WWW-Authenticate", "Basic realm=\"mirevo\"");
  response.set_content("who are you", "text/plain");
}

void big_headers(const httplib::Request&, httplib::Response& response) {
  // Each line takes 104 or 105 bytes with its separator and CRLF, 6290 in total.
  for (int i = 0; i < 60; ++i)
    response.headers.emplace("X-Filler-" + std::to_string(i), std::string(90, 'f'));
  response.set_header("Set-Cookie", "big=1; Path=/");
  response.set_content("big", "text/plain");
}

}  // namespace

void add_test_routes(httplib::Server& server) {
  // The pattern is a regular expression, so /echo/inner/page matches as well.
  const char* echo_paths = "/echo.*";
  server.Get(echo_paths, echo).Post(echo_paths, echo).Put(echo_paths, echo).Delete(echo_paths, echo);
  server.Patch(echo_paths, echo).Options(echo_paths, echo);
  server.Get("/answer", answer).Post("/answer", answer);
  server.Get("/auth", auth);
  server.Get("/big-headers", big_headers);
}

std::string query_value(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // std::isalnum needs a non-negative value, and the shift below must not carry a sign into the
    // table index. A colon, 0x3A, gives %3A.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      ((out += '%') += hex[byte >> 4]) += hex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace mirevo::testing
