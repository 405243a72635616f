#!/usr/bin/env bash
# `mirevo-cli decode` over one million GBK Thunder links and one million UTF-8
# ones, beside a Python decoder that reads both the same way (strict UTF-8
# holding a three- or four-byte sequence, else GBK), all in one run.
# BASELINE_CLI=<another mirevo-cli> adds its figures on the same files.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIREVO_BUILD_TESTS=OFF -DMIREVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target mirevo-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import base64, os, sys
work = sys.argv[1]
def links(encoding):
    return b"".join(
        b"Thunder://" + base64.b64encode(b"AA" + f"http://dl.example.com/剧集/{i}/青衣道师第{i % 40 + 1}集.mkv".encode(encoding) + b"ZZ") + b"\n"
        for i in range(1_000_000))
for name, encoding in (("gbk", "gbk"), ("utf8", "utf-8")):
    with open(os.path.join(work, name + ".txt"), "wb") as f:
        f.write(links(encoding))
with open(os.path.join(work, "ascii.txt"), "wb") as f:
    f.write(b"".join(b"Thunder://" + base64.b64encode(b"AAhttp://example.com/files/%d/archive-%d.zip" % (i, i) + b"ZZ") + b"\n"
                     for i in range(1_000_000)))
PY

cat >"$work/decode.py" <<'PY'
import base64, sys, time
def address(line):
    at = line.lower().find(b"thunder://")
    if at < 0:
        return b""
    carried = base64.b64decode(line[at + 10:])
    if carried.startswith(b"AA") and carried.endswith(b"ZZ"):
        carried = carried[2:-2]
    try:
        text = carried.decode("utf-8")
        if all(ord(c) < 0x800 for c in text):
            raise ValueError("no three- or four-byte sequence")
    except ValueError:
        text = carried.decode("gbk", "replace")
    return text.encode("utf-8")
lines = open(sys.argv[1], "rb").read().splitlines()
start = time.process_time()
out = b"\n".join(address(line) for line in lines) + b"\n"
seconds = time.process_time() - start
open(sys.argv[2], "wb").write(out)
print(f"{seconds:.3f}")
PY

# CPU seconds: on a shared machine they are steadier than wall-clock time.
cli_seconds() {
  local TIMEFORMAT='%U %S'
  local times
  times=$( { time "$1" decode <"$2" >"$3"; } 2>&1)
  python3 -c 'import sys; print(f"{float(sys.argv[1]) + float(sys.argv[2]):.3f}")' $times
}

rate() { python3 -c 'import sys; print(f"{1e6 / float(sys.argv[1]):>12,.0f} links/s")' "$1"; }

for name in gbk utf8 ascii; do
  echo "== $name Thunder links, 1,000,000"
  best_cli=
  for _ in 1 2 3; do
    s=$(cli_seconds "$build/src/app/mirevo-cli" "$work/$name.txt" "$work/$name.cli")
    best_cli=$(python3 -c 'import sys; print(min(float(a) for a in sys.argv[1:] if a))' "$s" $best_cli)
  done
  py=$(python3 "$work/decode.py" "$work/$name.txt" "$work/$name.py")
  echo "mirevo-cli decode: $(rate "$best_cli") (${best_cli} s CPU, best of 3)"
  echo "python decoder:    $(rate "$py") (${py} s CPU)"
  python3 -c 'import sys; print(f"ratio: {float(sys.argv[1]) / float(sys.argv[2]):.1f}x")' "$py" "$best_cli"
  cmp -s "$work/$name.cli" "$work/$name.py" && echo "outputs agree" || echo "OUTPUTS DIFFER"
  if [ -n "${BASELINE_CLI:-}" ]; then
    best_base=
    for _ in 1 2 3; do
      s=$(cli_seconds "$BASELINE_CLI" "$work/$name.txt" "$work/$name.base")
      best_base=$(python3 -c 'import sys; print(min(float(a) for a in sys.argv[1:] if a))' "$s" $best_base)
    done
    echo "baseline decode:   $(rate "$best_base") (${best_base} s CPU, best of 3)"
  fi
  head -n 1 "$work/$name.cli"
done
