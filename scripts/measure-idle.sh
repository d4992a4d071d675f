#!/usr/bin/env bash
# Idle cost of one role with no peer: resident memory after it has settled, and its CPU use over a
# window after that. Runs under a virtual display with a window manager (so "minimised" is what a
# desktop does: the window is iconified and unmapped), inside a private network namespace when the
# machine allows one, with a fresh home folder.
#
#   scripts/measure-idle.sh [companion|phone] [software|gl] [shown|minimised] [settle s] [window s]
#
# Defaults: companion, software, shown, 60, 30. Needs Xvfb, openbox and xdotool (install-deps.sh).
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
export QT_QPA_PLATFORM=xcb QSG_INFO=1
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
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
before=$(ticks)
sleep "$WINDOW"
after=$(ticks)
state=$(xprop -id "$wid" WM_STATE 2>/dev/null | awk '/window state/ {print $3}')
backend=$(grep -m1 -oE "RENDERER: [^(]+" "$home/log" || echo "$RENDERER")
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
kill "$wm" 2>/dev/null || true
awk -v rss="$rss_kb" -v d="$((after - before))" -v hz="$hz" -v w="$WINDOW" -v s="$SETTLE" \
    -v st="$state" -v be="$backend" -v role="$ROLE" -v r="$RENDERER" -v vis="$VISIBILITY" 'BEGIN {
  printf "%s, %s renderer, %s (window state %s, %s)\n", role, r, vis, st, be
  printf "  resident after %d s: %.1f MB\n", s, rss / 1024
  printf "  CPU over the next %d s: %.2f %% of one core (%d ticks)\n", w, 100 * d / hz / w, d
}'
rm -rf "$home"
INNER
)

run=(xvfb-run -a -s "-screen 0 1600x1200x24" env ROLE="$role" BINARY="$binary" RENDERER="$renderer"
     VISIBILITY="$visibility" SETTLE="$settle" WINDOW="$window" bash -c "$inner")
if unshare -n true 2>/dev/null; then
  exec unshare -n -- "${run[@]}"
fi
echo "No private network namespace here: measuring in the host's namespace." >&2
exec "${run[@]}"
