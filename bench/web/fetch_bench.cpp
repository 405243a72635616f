// A loopback GET of a 1 MiB body through send_http_request on the event
// loop, beside the curl command-line tool fetching the same address in the
// same run.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "support/run_until_answered.h"
#include "web/http_request.h"

extern char** environ;

namespace {

// Serves a fixed 1 MiB body over loopback from its own thread, so the benchmark thread is free to
// run the client.
class PageServer {
 public:
  PageServer() {
    server_.Get("/page", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so port_ is final before url() can be called.
    // The constructor then yields until the server runs, and no request can come too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~PageServer() {
    // stop() ends listen_after_bind, without which join() would wait forever. The thread must be
    // joined before its std::thread is destroyed, or the program terminates.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page"; }

 private:
  std::string body_ = std::string(1u << 20, 'x');
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

PageServer& page_server() {
  static PageServer server;
  return server;
}

void http_request_get_1mib(benchmark::State& state) {
  const std::string url = page_server().url();
  for (auto _ : state) {
    const mirevo::Bytes body =
        mirevo::testing::run_until_answered<mirevo::Bytes>([&url](auto answered) {
          mirevo::send_http_request({.url = url}, [answered](mirevo::HttpRequest&, mirevo::Bytes got) {
            answered(std::move(got));
          });
        }).value_or(mirevo::Bytes());
    // A request without an answer became an empty body through value_or, so this size check
    // catches it too.
    if (body.size() != (1u << 20)) state.SkipWithError("short body");
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall-clock time, because part of the work runs on the server's thread.
BENCHMARK(http_request_get_1mib)->UseRealTime()->Unit(benchmark::kMillisecond);

void curl_tool_get_1mib(benchmark::State& state) {
  std::string program = "curl";
  std::string quiet = "-s";
  std::string output = "-o";
  std::string nowhere = "/dev/null";
  std::string url = page_server().url();
  // The argument array needs writable char pointers, hence the named strings above; the null
  // pointer ends the list.
  char* arguments[] = {program.data(), quiet.data(), output.data(), nowhere.data(), url.data(), nullptr};
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, arguments, environ) != 0 ||
        waitpid(child, &status, 0) != child || status != 0) {
      state.SkipWithError("curl failed");
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(curl_tool_get_1mib)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
