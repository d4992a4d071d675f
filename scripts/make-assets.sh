#!/usr/bin/env bash
# Remakes the files that lie beside the program: assets/app_icon.png and assets/logo.png (drawn by
# tools/asset_maker with QPainter), the same icon at the desktop's theme sizes under
# packaging/linux/icons/, and the eight tile sounds under sounds/ (synthesised with sox).
# The results are committed; run this only to change them. Output is the same on every run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target corvanta-asset-maker >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/asset_maker/corvanta-asset-maker" "$root/assets" \
  "$root/packaging/linux/icons/hicolor"

out="$root/sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# 44.1 kHz, 16-bit mono; -R fixes the noise seed and -D turns dithering off, so runs are identical.
tone() { local file="$1"; shift; sox -R -D -V1 -n -r 44100 -b 16 -c 1 "$file" "$@"; }
join() { local file="$1"; shift; sox -R -D -V1 "$@" -b 16 "$file"; }

tone "$out/beep.wav" synth 0.15 sine 880 fade q 0.005 0.15 0.04 vol 0.5
tone "$out/chime.wav" synth 1.1 sine 1318.51 sine 1975.53 remix - fade l 0.003 1.1 1.05 vol 0.45
tone "$out/click.wav" synth 0.014 whitenoise highpass 1800 fade t 0 0.014 0.012 vol 0.6
tone "$out/pop.wav" synth 0.08 sine 260:940 fade q 0.003 0.08 0.05 vol 0.7

tone "$tmp/coin1.wav" synth 0.075 square 987.77 vol 0.22
tone "$tmp/coin2.wav" synth 0.42 square 1318.51 fade t 0 0.42 0.38 vol 0.22
join "$out/coin.wav" "$tmp/coin1.wav" "$tmp/coin2.wav"

tone "$out/jump.wav" synth 0.26 square 240:760 fade t 0 0.26 0.12 vol 0.22

notes=(523.25 659.25 783.99 1046.50 1318.51 1567.98 2093.00)
parts=()
for i in "${!notes[@]}"; do
  tone "$tmp/up$i.wav" synth 0.055 square "${notes[$i]}" vol 0.2
  parts+=("$tmp/up$i.wav")
done
tone "$tmp/up_tail.wav" synth 0.25 square 2093.00 fade t 0 0.25 0.25 vol 0.2
join "$out/powerup.wav" "${parts[@]}" "$tmp/up_tail.wav"

tone "$out/buzzer.wav" synth 0.55 sawtooth 110 sawtooth 116.5 remix - lowpass 1800 fade t 0.01 0.55 0.06 vol 0.35

echo "Wrote $root/assets/app_icon.png, $root/assets/logo.png and $(ls "$out"/*.wav | wc -l) sounds under $out"
