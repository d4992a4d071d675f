#!/usr/bin/env bash
# Idle cost of one role with no peer: resident memory after it has settled, and its CPU use and the
# frames it drew over a window after that (Qt Quick's render-loop log, one line per frame). Runs under a virtual display with a window manager (so "minimised" is what a
# desktop does: the window is iconified and unmapped), inside a private network namespace when the
# machine allows one, with a fresh home folder.
#
#   scripts/measure-idle.sh [companion|phone] [software|gl] [shown|minimised] [settle s] [window s]
#
# Defaults: companion, software, shown, 60, 30. Needs Xvfb, openbox and xdotool (install-deps.sh).
# FACE picks the face: first-start (the default: the first-run slides), welcome (slides seen) or, for
# the companion, designer (slides seen and one paired phone). The program writes its first document
# offscreen, then the script marks the slides seen and adds the phone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
role="${1:-companion}"
renderer="${2:-software}"
visibility="${3:-shown}"
settle="${4:-60}"
window="${5:-30}"
case "$role" in
  companion) binary="$build/src/app/corvanta" ;;
  phone) binary="$build/src/app/corvanta-phone" ;;
  *) echo "role: companion or phone" >&2; exit 2 ;;
esac
[ -x "$binary" ] || { echo "Build first: $binary is missing" >&2; exit 1; }

inner=$(cat <<'INNER'
set -euo pipefail
ip link set lo up 2>/dev/null || true
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
home="$(mktemp -d)"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ "$FACE" != first-start ]; then
  QT_QPA_PLATFORM=offscreen "$BINARY" >/dev/null 2>&1 &
  first=$!
  ini="$XDG_CONFIG_HOME/Corvanta/$(basename "$BINARY").ini"
  for _ in $(seq 100); do grep -q '^corvanta.v1=' "$ini" 2>/dev/null && break; sleep 0.1; done
  kill -TERM "$first"; wait "$first" 2>/dev/null || true
  node -e '
    const fs = require("fs"); const ini = process.argv[1];
    const text = fs.readFileSync(ini, "utf8");
    const line = text.split("\n").find(l => l.startsWith("corvanta.v1="));
    const doc = JSON.parse(JSON.parse(line.slice("corvanta.v1=".length)));
    doc.settings = Object.assign(doc.settings || {}, { hasSeenOnboarding: true });
    if (process.argv[2] === "designer")
      doc.devices = [{ id: "phone-1", name: "Test Phone", platform: "android", pairedAt: Date.now(), lastSeenAt: Date.now() }];
    fs.writeFileSync(ini, text.replace(line, "corvanta.v1=" + JSON.stringify(JSON.stringify(doc))));
  ' "$ini" "$FACE"
fi
export QT_QPA_PLATFORM=xcb QSG_INFO=1 QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true"
if [ "$RENDERER" = software ]; then export QT_QUICK_BACKEND=software; fi
"$BINARY" >"$home/log" 2>&1 &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Corvanta$' >/dev/null
sleep 3  # the window may be made again once the renderer is chosen: take the one that stays
wid=$(xdotool search --onlyvisible --name '^Corvanta$' | tail -1)
if [ "$VISIBILITY" = minimised ]; then xdotool windowminimize "$wid"; fi
sleep "$SETTLE"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
# The threaded loop (OpenGL) logs "frame rendered"; the basic one (software) "Frame rendered".
frames() { grep -ci "frame rendered" "$home/log" || true; }
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
anon_kb=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")
file_kb=$(awk '/^RssFile/ {print $2}' "/proc/$pid/status")
before=$(ticks)
frames_before=$(frames)
sleep "$WINDOW"
after=$(ticks)
frames_after=$(frames)
state=$(xprop -id "$wid" WM_STATE 2>/dev/null | awk '/window state/ {print $3}')
backend=$(grep -m1 -oE "RENDERER: [^(]+" "$home/log" || echo "$RENDERER")
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
kill "$wm" 2>/dev/null || true
awk -v rss="$rss_kb" -v anon="$anon_kb" -v file="$file_kb" -v d="$((after - before))" -v hz="$hz" -v w="$WINDOW" -v s="$SETTLE" \
    -v st="$state" -v be="$backend" -v role="$ROLE" -v r="$RENDERER" -v vis="$VISIBILITY" -v face="$FACE" \
    -v f="$((frames_after - frames_before))" 'BEGIN {
  printf "%s (%s), %s renderer, %s (window state %s, %s)\n", role, face, r, vis, st, be
  printf "  resident after %d s: %.1f MB (%.1f MB its own, %.1f MB of mapped libraries)\n", s, rss / 1024, anon / 1024, file / 1024
  printf "  CPU over the next %d s: %.2f %% of one core (%d ticks)\n", w, 100 * d / hz / w, d
  printf "  frames drawn over those %d s: %d (%.2f a second)\n", w, f, f / w
}'
rm -rf "$home"
INNER
)

run=(xvfb-run -a -s "-screen 0 1600x1200x24" env ROLE="$role" FACE="${FACE:-first-start}" BINARY="$binary" RENDERER="$renderer"
     VISIBILITY="$visibility" SETTLE="$settle" WINDOW="$window" bash -c "$inner")
if unshare -n true 2>/dev/null; then
  exec unshare -n -- "${run[@]}"
fi
echo "No private network namespace here: measuring in the host's namespace." >&2
exec "${run[@]}"
