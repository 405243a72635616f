// Reading pasted text as the window does: every special link found, then the
// address each carries. A few hundred episode links (about 10 MB in all) and
// one 5 MB link, both broken over lines as a chat program breaks them, and a
// clean single link of growing size; the window reads a text on its event loop
// only while this takes a few milliseconds (window_logic/off_loop.h).
#include <benchmark/benchmark.h>

#include <string>

#include "links/link_reader.h"
#include "links/schemes.h"

namespace mirevo {
namespace {

Text address_of(std::size_t size, int number) {
  std::string address = "http://example.com/series/episode-" + std::to_string(number) + "/";
  while (address.size() < size) address += "abcdefghijklmnopqrstuvwxyz0123456789/";
  return address + ".mkv";
}

// Every 76 characters a CR LF, as a 76-column encoder or a chat program writes it.
Text broken_up(const Text& link) {
  Text out;
  for (std::size_t at = 0; at < link.size(); at += 76) out += link.substr(at, 76) + "\r\n";
  return out;
}

Text episode_paste(std::size_t links, std::size_t address_size, bool broken) {
  Text paste;
  for (std::size_t i = 0; i < links; ++i) {
    const Text link = build_thunder_link(address_of(address_size, static_cast<int>(i)));
    paste += (broken ? broken_up(link) : link) + "\r\n";
  }
  return paste;
}

void read_paste(benchmark::State& state, const Text& paste) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_links(paste));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
  state.counters["paste_bytes"] = static_cast<double>(paste.size());
}

void BM_ReadPaste_Episodes(benchmark::State& state) {
  read_paste(state, episode_paste(static_cast<std::size_t>(state.range(0)), 24'000, true));
}
BENCHMARK(BM_ReadPaste_Episodes)->Arg(1)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ReadPaste_OneBrokenLink(benchmark::State& state) {
  read_paste(state, episode_paste(1, static_cast<std::size_t>(state.range(0)) / 4 * 3, true));
}
BENCHMARK(BM_ReadPaste_OneBrokenLink)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_ReadPaste_OneLink(benchmark::State& state) {
  read_paste(state, episode_paste(1, static_cast<std::size_t>(state.range(0)) / 4 * 3, false));
}
BENCHMARK(BM_ReadPaste_OneLink)->Arg(256 << 10)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirevo
