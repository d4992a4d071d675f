#!/usr/bin/env bash
# Starts the real companion in a network namespace of its own, where only loopback is up (so its
# beacon reaches no network and the standard port is free), and drives it with the Node peer. The
# peer speaks the plain protocol, so the companion starts with "Allow phones without encryption" on.
# Usage: run_peer_test.sh <companion binary>
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

source "$here/peer_setup.sh"
home="$(mktemp -d)"
log="$home/companion.log"
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

# The companion's stored document before its first start: only the setting (its starter decks follow).
mkdir -p "$home/config/Corvanta"
printf '%s\n' '[General]' \
  'corvanta.v1="{\"decks\":[],\"settings\":{\"allowUnencryptedPhones\":true}}"' \
  >"$home/config/Corvanta/corvanta.ini"

HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen COMPUTERNAME=PEER-RIG \
  "$binary" >"$log" 2>&1 &
pid=$!

port=
for _ in $(seq 1 300); do
  port="$(sed -n 's/.*Host server listening on port \([0-9]*\).*/\1/p' "$log" | head -n1)"
  [ -n "$port" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "The companion did not start its server:"
  cat "$log"
  exit 1
fi

if ! node "$here/peer_test.mjs" "$port"; then
  echo "--- companion log"
  cat "$log"
  exit 1
fi
