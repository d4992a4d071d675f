#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (or $CORVANTA_FUZZ_DIR) and runs one of them
# for the given number of seconds (default 120): the stored-document fuzzer, or the one named by
# $CORVANTA_FUZZER (stored_document, mac_dispatch, capture_frames, stream_request, phone_messages,
# pairing_link); only that fuzzer and what it links are built. It works on a copy of the checked-in
# seed corpus, so the inputs it discovers stay in the build folder; inputs that crash land in
# build-fuzz/artifacts/. Extra arguments after the seconds go to libFuzzer.
#
#   scripts/fuzz.sh            # two minutes
#   scripts/fuzz.sh 300        # five minutes
#   scripts/fuzz.sh 0 build-fuzz/artifacts/crash-…   # replay one input (0: no time limit)
#   CORVANTA_FUZZER=mac_dispatch scripts/fuzz.sh 300  # the host server's reader and dispatch
#   CORVANTA_FUZZER=capture_frames scripts/fuzz.sh     # the capture output's frame splitter
#   CORVANTA_FUZZER=stream_request scripts/fuzz.sh     # the screen stream's request head
#   CORVANTA_FUZZER=phone_messages scripts/fuzz.sh     # computer→phone messages into the phone's store
#   CORVANTA_FUZZER=pairing_link scripts/fuzz.sh       # the phone's reader of scanned pairing links
#   CORVANTA_FUZZER=secure_handshake scripts/fuzz.sh   # both ends of the secure link's handshake
#   CORVANTA_FUZZER=secure_frames scripts/fuzz.sh      # the secure link's message reader and data frames
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_FUZZ_DIR:-$root/build-fuzz}"
seconds="${1:-120}"
shift || true

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCORVANTA_BUILD_FUZZ=ON \
  -DCORVANTA_BUILD_APPS=OFF -DCORVANTA_BUILD_TESTS=OFF -DCORVANTA_BUILD_BENCH=OFF \
  -DCORVANTA_PRECOMPILED_HEADERS=OFF >/dev/null
name="${CORVANTA_FUZZER:-stored_document}"
cmake --build "$build" --parallel "$(nproc)" --target "${name}_fuzzer"

fuzzer="$build/fuzz/${name}_fuzzer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

if [ $# -gt 0 ] && [ -f "$1" ]; then
  exec "$fuzzer" "$@"
fi

corpus="$build/corpus/$name"
mkdir -p "$corpus" "$build/artifacts"
cp -n "$root/fuzz/corpus/$name"/* "$corpus"/
dict=()
[ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
exec "$fuzzer" "$corpus" "${dict[@]}" \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@"
