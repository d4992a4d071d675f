#!/usr/bin/env bash
# The phone's web page against the native phone role on one running companion: tap -> action,
# page weight, time to interactive on a slowed CPU and network, trackpad messages per second.
# Starts the companion (--pair-in-terminal) under Xvfb in a network namespace of its own where only
# loopback is up, with a wpctl stand-in first on its PATH, and runs web_page_bench.mjs.
# Usage: bench/web_page_bench.sh [companion binary] [folder of web_page_native_peer and action_recorder]
#   (defaults: build/src/app/corvanta and build-bench/bench; the companion serves the page from the
#   web/ folder beside it, so build corvanta and corvanta_web first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$(realpath "${1:-$root/build/src/app/corvanta}")"
peers="$(realpath "${2:-$root/build-bench/bench}")"
chromium="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"

if [ -z "${CORVANTA_WEB_NAMESPACE:-}" ]; then
  for flags in -n -rn; do
    if unshare "$flags" true 2>/dev/null; then
      exec unshare "$flags" -- env CORVANTA_WEB_NAMESPACE=1 bash "$0" "$binary" "$peers"
    fi
  done
  echo "No private network namespace can be made here"
  exit 1
fi
ip link set lo up
if [ -z "${DISPLAY:-}" ] || [ -z "${CORVANTA_WEB_DISPLAY:-}" ]; then
  exec env CORVANTA_WEB_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$binary" "$peers"
fi
for needed in "$binary" "$peers/web_page_native_peer" "$peers/action_recorder" "$chromium"; do
  if [ ! -x "$needed" ]; then
    echo "Missing: $needed (build the companion and corvanta_web; ninja -C build-bench web_page_native_peer action_recorder)"
    exit 1
  fi
done
node "$root/web/check_packages.mjs"

# The volume tile runs "wpctl set-volume" then "wpctl get-volume": the stand-in notes the first.
stand_in="$(mktemp -d)"
ln -s "$peers/action_recorder" "$stand_in/wpctl"
export CORVANTA_BENCH_ACTIONS="$stand_in/actions"
export PATH="$stand_in:$PATH"

computer_name=BENCH-RIG
source "$root/tests/support/companion_in_terminal.sh"
trap 'stop_companion; rm -rf "$stand_in"' EXIT

# Diagnosis only: DIAG_PIN=1 keeps the computer's side (the companion and the actions it starts) on
# processor 1 and the phone's side (this script's harness, Chromium, the native peer) on processor 0,
# as if they were two machines. Under DIAG_PERF the companion's id goes to web_page_bench.mjs, whose
# DIAG_SAMPLE=1 samples its call chains.
pin=()
if [ -n "${DIAG_PIN:-}" ] || [ -n "${DIAG_PERF:-}" ]; then
  companion_pid="$(pgrep -P "$terminal" | head -n1)"
  export DIAG_COMPANION_PID="$companion_pid"
  if [ -n "${DIAG_PIN:-}" ]; then
    taskset -a -p -c 1 "$companion_pid" >/dev/null
    pin=(taskset -c 0)
  fi
fi
served="$(dirname "$binary")/web"
tile_table="$(dirname "$binary")/../../web/tile_themes.json"
if ! HOME="$home" XDG_CONFIG_HOME="$home/config" "${pin[@]}" node "$root/bench/web_page_bench.mjs" "$port" "$log" "$keys" "$chromium" \
  "$peers/web_page_native_peer" "$CORVANTA_BENCH_ACTIONS" "$served" "$tile_table"; then
  print_companion_log
  exit 1
fi
