#!/usr/bin/env bash
# Idle cost of both programs on both Qt Quick backends (OpenGL through Mesa, as a desktop without a
# GPU runs it, and the software renderer): frames drawn, CPU and resident memory once each face has
# been left alone for a while. Each row is one run of scripts/measure-idle.sh.
#
#   bench/idle_cost.sh [settle s] [window s]     (defaults 15 and 20: decorations rest after 5 s)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
settle="${1:-15}"
window="${2:-20}"
rows=("companion first-start" "companion welcome" "companion designer" "phone first-start" "phone welcome")
printf "%-24s %-9s %8s %8s %10s %10s %10s\n" face backend "frames/s" "CPU %" "RSS MB" "own MB" "libs MB"
for row in "${rows[@]}"; do
  read -r role face <<<"$row"
  for backend in gl software; do
    out=$(FACE="$face" "$root/scripts/measure-idle.sh" "$role" "$backend" shown "$settle" "$window" 2>/dev/null)
    rss=$(sed -nE 's/.*resident after [0-9]+ s: ([0-9.]+) MB \(([0-9.]+) MB its own, ([0-9.]+) MB.*/\1 \2 \3/p' <<<"$out")
    cpu=$(sed -nE 's/.*CPU over the next [0-9]+ s: ([0-9.]+) %.*/\1/p' <<<"$out")
    fps=$(sed -nE 's/.*\(([0-9.]+) a second\).*/\1/p' <<<"$out")
    read -r total own libs <<<"$rss"
    printf "%-24s %-9s %8s %8s %10s %10s %10s\n" "$role $face" "$backend" "$fps" "$cpu" "$total" "$own" "$libs"
  done
done
echo "Goals: 0 frames/s, CPU at most 1 % of a core; resident at most 150 MB (gl) and 80 MB (software)."
