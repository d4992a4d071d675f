#!/usr/bin/env bash
# Configures and builds Corvanta into build/ (or $CORVANTA_BUILD_DIR). Extra arguments go to CMake's
# configure step, e.g. -DCORVANTA_BUILD_BENCH=ON.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
