#!/usr/bin/env bash
# Codec and batch-decode speed beside their yardsticks, all in one run:
# base64_encode/base64_decode (1 KiB, 1 MiB, 64 MiB) and a memcpy of 64 MiB;
# Python's base64.b64decode on the same 64 MiB Base64 text as base64_decode;
# `mirevo-cli decode` over one million Thunder links (links/s).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target links_bench mirevo-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import base64, os, sys
work = sys.argv[1]
with open(os.path.join(work, "input.b64"), "wb") as f:
    f.write(base64.b64encode(os.urandom(48 << 20)))  # 64 MiB of Base64 text
with open(os.path.join(work, "links.txt"), "wb") as f:
    f.write(b"".join(b"Thunder://" + base64.b64encode(b"AAhttp://example.com/files/%d/archive-%d.zip" % (i, i) + b"ZZ") + b"\n"
                     for i in range(1_000_000)))
PY

echo "== Google Benchmark (bytes_per_second counts the input read)"
MIREVO_BENCH_BASE64_FILE="$work/input.b64" "$build/bench/links/links_bench" --benchmark_repetitions=1 2>/dev/null

echo "== Python base64.b64decode, same 64 MiB text"
python3 - "$work/input.b64" <<'PY'
import base64, sys, time
text = open(sys.argv[1], "rb").read()
def cpu_seconds():
    start = time.process_time()
    base64.b64decode(text)
    return time.process_time() - start
best = min(cpu_seconds() for _ in range(5))
print(f"python b64decode: {len(text) / best / 1e6:.0f} MB/s ({best * 1e3:.1f} ms CPU, best of 5)")
PY

echo "== mirevo-cli decode, 1,000,000 Thunder links"
# Wall-clock and CPU seconds: on a shared machine the CPU figure is the steadier one.
TIMEFORMAT='%R %U %S'
times=$( { time "$build/src/app/mirevo-cli" decode <"$work/links.txt" >"$work/addresses.txt"; } 2>&1)
lines=$(wc -l <"$work/addresses.txt")
python3 - "$lines" $times <<'PY'
import sys
lines, wall, user, system = int(sys.argv[1]), *map(float, sys.argv[2:])
print(f"mirevo-cli decode: {lines / wall:,.0f} links/s wall ({wall:.2f} s), "
      f"{lines / (user + system):,.0f} links/s CPU ({user + system:.2f} s) for {lines:,} links")
PY
head -n 1 "$work/addresses.txt"
