// resolve_share_page against the loopback stand-in of the service, beside its
// yardstick: the two HTTP exchanges alone (share page with the saved cookies,
// then the address query). What the first costs beyond the second is the
// resolver's own work: decoding, cutting, matching, the cookie file. The
// argument is the stand-in's answer latency in milliseconds: 0 is bare
// loopback, 20 a short trip to a real server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "links/recognised_link.h"
#include "share/cookie_file.h"
#include "share/mirror_list.h"
#include "share/regex_matcher.h"
#include "share/service_stand_in.h"
#include "share/share_page.h"
#include "support/fake_window.h"
#include "support/run_until_answered.h"
#include "web/http_request.h"
#include "web/response_text.h"
#include "window_logic/share_resolver.h"

namespace mirevo {
namespace {
namespace fs = std::filesystem;

// A real share page is some 40 KB of markup around its script.
constexpr std::size_t page_padding = 40 * 1024;
const Text saved_cookies = "sid=good; uid=7";

testing::ServiceStandIn& service(std::int64_t latency_ms) {
  static std::map<std::int64_t, std::unique_ptr<testing::ServiceStandIn>> stand_ins;
  auto& stand_in = stand_ins[latency_ms];
  if (!stand_in) {
    stand_in = std::make_unique<testing::ServiceStandIn>(page_padding, std::chrono::milliseconds(latency_ms));
  }
  return *stand_in;
}

fs::path cookie_file() {
  static const fs::path path = [] {
    const fs::path file =
        fs::temp_directory_path() / ("mirevo-bench-" + std::to_string(getpid())) / "Cookie.ini";
    write_cookie_file(file, saved_cookies);
    return file;
  }();
  return path;
}

void resolve_share_page(benchmark::State& state) {
  const testing::ServiceStandIn& stand_in = service(state.range(0));
  ShareResolver resolver(stand_in.endpoints(), cookie_file());
  WindowState app;
  testing::FakeWindow window;
  const Text page = stand_in.share_address("locked");
  Session session{app, window, {}};
  for (auto _ : state) {
    const auto resolved = testing::run_until_answered<bool>(
        [&](auto answered) { resolver.resolve_share_page(session, Request(app), page, answered); });
    if (!resolved.value_or(false)) state.SkipWithError("not resolved");
    benchmark::DoNotOptimize(app.share_mirrors);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(resolve_share_page)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

Bytes fetch(const HttpRequest& request) {
  return testing::run_until_answered<Bytes>([&request](auto answered) {
           send_http_request(request, [answered](HttpRequest&, Bytes body) { answered(std::move(body)); });
         })
      .value_or(Bytes());
}

void two_http_exchanges(benchmark::State& state) {
  const testing::ServiceStandIn& stand_in = service(state.range(0));
  const Text page_address = stand_in.share_address("locked");
  const Text query_address = stand_in.root() + "/?ct=pickcode&ac=download&pickcode=abc123&key=7f3e";
  for (auto _ : state) {
    HttpRequest page;
    page.url = page_address;
    page.cookies = saved_cookies;
    benchmark::DoNotOptimize(fetch(page));
    HttpRequest query;
    query.url = query_address;
    benchmark::DoNotOptimize(fetch(query));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(two_http_exchanges)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The resolver's own work on bodies already fetched, measured directly.
void work_outside_the_network(benchmark::State& state) {
  HttpRequest page_request;
  page_request.url = service(0).share_address("locked");
  page_request.cookies = saved_cookies;
  const Bytes page_body = fetch(page_request);
  const Text query_body = testing::read_share_data("download_query.json");
  // Resolution compiles its pattern once, on first use.
  RegexMatcher matcher;
  matcher.compile(Text(mirror_pattern));
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_cookie_file(cookie_file()));
    const SharePage page = read_share_page(program_text_of_page(page_body));
    benchmark::DoNotOptimize(read_mirror_list(matcher, query_body));
    benchmark::DoNotOptimize(page);
  }
  state.counters["page_bytes"] = static_cast<double>(page_body.size());
  state.counters["query_bytes"] = static_cast<double>(query_body.size());
}
BENCHMARK(work_outside_the_network)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirevo
