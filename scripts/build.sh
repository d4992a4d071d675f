#!/usr/bin/env bash
# Configures and builds Corvanta into build/ (or $CORVANTA_BUILD_DIR). Extra arguments go to CMake's
# configure step, e.g. -DCORVANTA_BUILD_BENCH=ON. $CORVANTA_BUILD_TARGETS, when set, names the targets
# to build instead of everything (scripts/test.sh uses it to build one folder's tests).
# The build type is Develop (optimised, no debug information: the quickest to build and test);
# CMAKE_BUILD_TYPE=RelWithDebInfo gives one to debug.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
# A compiler cache, where the machine has one, makes rebuilds of unchanged sources nearly free.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout count as relative, so another clone of the project hits the same cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # Files compiled with a precompiled header are cached too; these are the settings ccache asks for.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Develop}" "${launcher[@]}" "$@" >/dev/null
read -r -a targets <<< "${CORVANTA_BUILD_TARGETS:-all}"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
