#!/usr/bin/env bash
# Configures and builds Corvanta into build/ (or $CORVANTA_BUILD_DIR). Extra arguments go to CMake's
# configure step, e.g. -DCORVANTA_BUILD_BENCH=ON.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
# A compiler cache, where the machine has one, makes rebuilds of unchanged sources nearly free.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout count as relative, so another clone of the project hits the same cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
