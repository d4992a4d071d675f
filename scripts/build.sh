#!/usr/bin/env bash
# Configures and builds Corvanta into build/ (or $CORVANTA_BUILD_DIR). Extra arguments go to CMake's
# configure step, e.g. -DCORVANTA_BUILD_BENCH=ON. $CORVANTA_BUILD_TARGETS, when set, names the targets
# to build instead of everything (scripts/test.sh uses it to build one folder's tests).
# The build type is Develop (optimised, no debug information: the quickest to build and test);
# CMAKE_BUILD_TYPE=RelWithDebInfo gives one to debug.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Develop}" "${launcher[@]}" "$@" >/dev/null
read -r -a targets <<< "${CORVANTA_BUILD_TARGETS:-all}"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
