#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the PC companion. Without a display (no $DISPLAY or
# $WAYLAND_DISPLAY) it runs under a virtual X display and says so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
app="${CORVANTA_BUILD_DIR:-$root/build}/src/app/corvanta"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the companion under a virtual X display (xvfb-run)."
  echo "Its window cannot be seen here, so the pairing code and QR code show in this terminal."
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$app" --pair-in-terminal "$@"
fi
exec "$app" "$@"
