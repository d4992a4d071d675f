#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ (or $CORVANTA_BENCH_DIR) and runs each of them.
# Arguments go to every benchmark (e.g. a number of rounds).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BENCH_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BUILD_BENCH=ON \
  -DCORVANTA_BUILD_APPS=OFF -DCORVANTA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = frame_age_bench ]; then
    # Its own arguments are seconds per row, not rounds; it needs its rate-limited namespace.
    "$root/bench/frame_age_bench.sh" "$bench" 8mbit
  else
    "$bench" "$@"
  fi
  echo
done
