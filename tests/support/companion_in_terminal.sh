# Sourced by the test runners that drive the real companion as a person at a terminal would: starts
# "$binary --pair-in-terminal" under a pseudo-terminal with a fresh home folder, its keyboard being the
# fifo "$keys" (held open for the whole run, so the terminal never reads the end of its input), and
# waits for its server. Sets home, log, keys and port; the companion goes when the runner exits.
# Needs: $binary, and $computer_name for the name the companion goes by. Optional: $companion_platform,
# the Qt platform to show its window on (offscreen unless set; xcb shows it on $DISPLAY), and a
# function prepare_companion_home, called with $home made and before the companion starts.
home="$(mktemp -d)"
log="$home/terminal.log"
keys="$home/keys"
mkfifo "$keys"
terminal=
stop_companion() {
  if [ -n "$terminal" ]; then
    # The companion is the terminal's only child; the terminal ends with it.
    for child in $(pgrep -P "$terminal" || true); do kill -TERM "$child" 2>/dev/null || true; done
    wait "$terminal" 2>/dev/null || true
  fi
  exec 3>&- 2>/dev/null || true
  rm -rf "$home"
}
trap stop_companion EXIT
if declare -F prepare_companion_home >/dev/null; then prepare_companion_home; fi

HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM="${companion_platform:-offscreen}" \
  COMPUTERNAME="$computer_name" \
  script -qfec "exec $(printf '%q' "$binary") --pair-in-terminal" "$log" <"$keys" >/dev/null 2>&1 &
terminal=$!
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

# What the companion printed, without its QR codes: only the text lines help.
print_companion_log() {
  echo "--- what the companion printed"
  sed -e 's/\x1b\[[0-9;]*m//g' -e '/^[ ▀▄█]*\r\?$/d' "$log"
}
