// Codec throughput on 1 KiB, 1 MiB and 64 MiB, with a memcpy of the same size as yardstick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "links/base64.h"

namespace mirevo {
namespace {

Bytes sample_bytes(std::size_t size) {
  Bytes bytes(size, '\0');
  std::uint32_t state = 2011;
  for (char& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

void BM_base64_encode(benchmark::State& state) {
  const Bytes input = sample_bytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(base64_encode(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The argument is the size of the Base64 text to decode.
Text sample_text(std::int64_t size) {
  return base64_encode(sample_bytes(static_cast<std::size_t>(size) / 4 * 3));
}

void BM_base64_decode(benchmark::State& state) {
  const Text input = sample_text(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(base64_decode(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_memcpy(benchmark::State& state) {
  const Bytes input = sample_bytes(static_cast<std::size_t>(state.range(0)));
  Bytes copy(input.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), input.data(), input.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// The Base64 file that compare.sh also hands to Python, so both decode the same text.
const bool file_benchmark_registered = [] {
  const char* path = std::getenv("MIREVO_BENCH_BASE64_FILE");
  if (path == nullptr) return false;
  benchmark::RegisterBenchmark("BM_base64_decode_file", [path](benchmark::State& state) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    const Text input = text.str();
    for (auto _ : state) benchmark::DoNotOptimize(base64_decode(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  });
  return true;
}();

constexpr std::int64_t kKiB = 1 << 10;
constexpr std::int64_t kMiB = 1 << 20;

BENCHMARK(BM_base64_encode)->Arg(kKiB)->Arg(kMiB)->Arg(64 * kMiB);
BENCHMARK(BM_base64_decode)->Arg(kKiB)->Arg(kMiB)->Arg(10 * kMiB)->Arg(64 * kMiB);
BENCHMARK(BM_memcpy)->Arg(64 * kMiB);

}  // namespace
}  // namespace mirevo
