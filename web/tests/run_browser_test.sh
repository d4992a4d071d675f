#!/usr/bin/env bash
# Starts the real companion under a pseudo-terminal with --pair-in-terminal, on an X display of its
# own (Xvfb) and in a network namespace of its own where only loopback is up, and drives its web
# page in Debian's Chromium as a phone would.
# Usage: run_browser_test.sh <companion binary> <chromium>
set -euo pipefail
binary="$1"
chromium="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if ! node "$here/../check_packages.mjs"; then
  exit 1
fi
if [ -z "${CORVANTA_WEB_NAMESPACE:-}" ]; then
  for flags in -n -rn; do
    if unshare "$flags" true 2>/dev/null; then
      exec unshare "$flags" -- env CORVANTA_WEB_NAMESPACE=1 bash "$0" "$@"
    fi
  done
  echo "No private network namespace can be made here: skipped"
  exit 77
fi
ip link set lo up
if [ -z "${DISPLAY:-}" ] || [ -z "${CORVANTA_WEB_DISPLAY:-}" ]; then
  exec env CORVANTA_WEB_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
if [ ! -x "$binary" ]; then
  echo "No companion at $binary"
  exit 1
fi

computer_name=WEB-RIG
source "$here/../../tests/support/companion_in_terminal.sh"

if ! HOME="$home" XDG_CONFIG_HOME="$home/config" node "$here/browser_test.mjs" "$port" "$log" "$keys" "$chromium"; then
  print_companion_log
  exit 1
fi
