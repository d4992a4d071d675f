#!/usr/bin/env bash
# Starts the real companion under a pseudo-terminal with --pair-in-terminal, as a person would, in a
# network namespace of its own where only loopback is up, and drives it over the secure link with the
# Node peer, which reads the pairing code from what the companion printed and presses Enter for it.
# Usage: run_secure_peer_test.sh <companion binary>
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/peer_setup.sh"
if [ ! -x "$binary" ]; then
  echo "No companion at $binary"
  exit 1
fi
home="$(mktemp -d)"
log="$home/terminal.log"
keys="$home/keys"
mkfifo "$keys"
terminal=
cleanup() {
  if [ -n "$terminal" ]; then
    # The companion is the terminal's only child; the terminal ends with it.
    for child in $(pgrep -P "$terminal" || true); do kill -TERM "$child" 2>/dev/null || true; done
    wait "$terminal" 2>/dev/null || true
  fi
  exec 3>&- 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen COMPUTERNAME=PEER-RIG \
  script -qfec "exec $(printf '%q' "$binary") --pair-in-terminal" "$log" <"$keys" >/dev/null 2>&1 &
terminal=$!
# Held open for the whole run, so the terminal never reads the end of its input.
exec 3>"$keys"

port=
for _ in $(seq 1 300); do
  port="$(sed -n 's/.*Host server listening on port \([0-9]*\).*/\1/p' "$log" 2>/dev/null | head -n1)"
  [ -n "$port" ] && break
  if ! kill -0 "$terminal" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "The companion did not start its server:"
  cat "$log" 2>/dev/null || true
  exit 1
fi

if ! node "$here/secure_peer_test.mjs" "$port" "$log" "$keys"; then
  echo "--- what the companion printed"
  # The QR codes are left out: only their text lines help.
  sed -e 's/\x1b\[[0-9;]*m//g' -e '/^[ ▀▄█]*\r\?$/d' "$log"
  exit 1
fi
