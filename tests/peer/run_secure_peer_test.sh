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
computer_name=PEER-RIG
source "$here/../support/companion_in_terminal.sh"

if ! node "$here/secure_peer_test.mjs" "$port" "$log" "$keys"; then
  print_companion_log
  exit 1
fi
