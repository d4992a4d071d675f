#!/usr/bin/env bash
# Starts the real companion under a pseudo-terminal with --pair-in-terminal, its window shown on an X
# display of its own (Xvfb), in a network namespace of its own where only loopback is up (so the
# address its QR code offers is 127.0.0.1), and drives its web page in Debian's Chromium as a phone
# would. Its home holds a deck whose tile opens a recording launcher; text typed on the page arrives
# in a window of the text sink's.
# Usage: run_browser_test.sh <companion binary> <chromium> <text sink>
set -euo pipefail
binary="$1"
chromium="$2"
text_sink="$3"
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
if [ ! -x "$text_sink" ]; then
  echo "No text sink at $text_sink"
  exit 1
fi

# The web QR code is read off the screen by an independent reader.
for tool in zbarimg:zbar-tools import:imagemagick xdotool:xdotool; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "${tool%%:*} is missing: install Debian's ${tool#*:} (scripts/install-deps.sh does)"
    exit 1
  fi
done

# The state the companion starts from: the tour seen (so the welcome screen with its QR code shows),
# two decks, the first with a tile that opens an application whose desktop entry runs a recorder, and
# opening applications allowed (no question on the computer's screen).
prepare_companion_home() {
  records="$home/launches.txt"
  cat >"$home/recorder" <<RECORDER
#!/bin/sh
printf '%s\n' "\$*" >>'$records'
RECORDER
  chmod +x "$home/recorder"
  cat >"$home/recorder.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$home/recorder --opened-by tile
Terminal=false
ENTRY
  local document
  document='{"decks":['
  document+='{"id":"deck_rig","name":"Rig","icon":"monitor","gridSize":2,"theme":"default","tiles":['
  document+='{"id":"tile_recorder","label":"Recorder","icon":"terminal","color":"blue","actionType":"openApp",'
  document+='"actionConfig":{"appName":"Recorder","appPath":"'"$home"'/recorder.desktop"},"position":0}]},'
  document+='{"id":"deck_empty","name":"Meetings","icon":"monitorPlay","gridSize":2,"theme":"default","tiles":[]}],'
  document+='"activeDeckId":"deck_rig","permissions":{"openApp":"allowed"},'
  document+='"settings":{"macName":"'"$computer_name"'","hasSeenOnboarding":true,"launchAtLogin":false}}'
  mkdir -p "$home/config/Corvanta"
  # The document as the companion's settings file quotes a value (its paths hold neither kind of quote).
  document="${document//\\/\\\\}"
  printf '[General]\ncorvanta.v1="%s"\n' "${document//\"/\\\"}" >"$home/config/Corvanta/corvanta.ini"
}

computer_name=WEB-RIG
companion_platform=xcb
source "$here/../../tests/support/companion_in_terminal.sh"

if ! HOME="$home" XDG_CONFIG_HOME="$home/config" \
  node "$here/browser_test.mjs" "$port" "$log" "$keys" "$chromium" "$records" "$text_sink"; then
  print_companion_log
  exit 1
fi
