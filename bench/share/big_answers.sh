#!/usr/bin/env bash
# Peak memory (maximum resident set size) and wall time of `mirevo-cli resolve`
# when the share page, or the answer to the address query, is SIZE_MB large
# (default 300), served on loopback. Yardstick: the same resolve with a page
# and an answer of 1 KiB each.
#
#   bench/share/big_answers.sh [BUILD_DIR] [SIZE_MB]
#   MIREVO_CLI=/other/mirevo-cli bench/share/big_answers.sh ...   measures another build's program
set -euo pipefail
build=${1:-build}
size_mb=${2:-300}
cli=${MIREVO_CLI:-$build/src/app/mirevo-cli}
server_bin=$build/bench/share/big-answer-server

work=$(mktemp -d "${TMPDIR:-/tmp}/mirevo-big-answers-XXXXXX")
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT

# Starts a server with bodies of the given KiB; its address goes into $root.
start_server() {
  local port_file=$work/port-$1
  "$server_bin" "$1" >"$port_file" &
  servers+=($!)
  while [ ! -s "$port_file" ]; do sleep 0.1; done
  root="http://127.0.0.1:$(cat "$port_file")"
}

measure() {
  local label=$1 address=$2 status=0
  XDG_CACHE_HOME=$work MIREVO_WEB_ROOT=$root /usr/bin/time -f '%M %e' -o "$work/time" \
    "$cli" resolve "$address" >/dev/null 2>"$work/err" || status=$?
  read -r rss_kb seconds < <(tail -n 1 "$work/time")  # after any "exited with" line
  printf '%-30s %12.1f %8s %5s\n' "$label" "$(awk "BEGIN { print $rss_kb / 1024 }")" "$seconds" "$status"
}

printf '%-30s %12s %8s %5s\n' "answer" "peak RSS MiB" "time s" "exit"
start_server 1
measure "1 KiB page and answer" "$root/file/bigquery"
start_server $((size_mb * 1024))
measure "${size_mb} MiB page" "$root/file/bigpage"
measure "${size_mb} MiB page, no length" "$root/file/bigpage?chunked=1"
measure "${size_mb} MiB query answer" "$root/file/bigquery"
