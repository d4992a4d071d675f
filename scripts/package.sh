#!/usr/bin/env bash
# Builds the Debian package of both programs: corvanta_<version>_<arch>.deb in the project's root.
# Install it with: sudo apt install ./corvanta_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_PACKAGE_BUILD_DIR:-$root/build-package}"
"$root/scripts/install-deps.sh"
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BUILD_TESTS=OFF -DCORVANTA_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
deb="$(ls -t "$build"/package/corvanta_*.deb | head -n 1)"
cp "$deb" "$root/"
echo "Made $(basename "$deb"). Install it with: sudo apt install ./$(basename "$deb")"
if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags no-manual-page "$root/$(basename "$deb")"
fi
