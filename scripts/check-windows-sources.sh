#!/usr/bin/env bash
# Compiles what a Windows build compiles with the MinGW cross compiler, so that code only a Windows
# build sees cannot rot unnoticed. The sources and each one's definitions come from the CMake target
# lists read with WIN32 set (cmake/windows_sources.cmake), not from searching the code. Every source
# is compiled to Windows object code; there is no Qt for Windows here, so the ones that use Qt are
# compiled against the Linux Qt headers (a check of their code, not objects a Windows build could
# link), while the Qt-free ones are real Windows objects. The companion's application manifest goes
# through the resource compiler and is linked into a program. Through ccache where installed, so
# only changed sources cost a compile.
#   check-windows-sources.sh [build folder]   (its generated headers stand in: version, moc output)
set -euo pipefail

compiler=x86_64-w64-mingw32-g++-posix
resource_compiler=x86_64-w64-mingw32-windres
if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "skipped: no cross compiler"
  exit 0
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
# In the build folder, at the same place each time: ccache takes the include folders into account.
work="$build/windows-check"
rm -rf "$work"
mkdir -p "$work"

(cd "$root" && cmake -DOUTPUT="$work/sources.txt" -DBUILD_DIR="$build" -P cmake/windows_sources.cmake)

# Third-party headers from the Linux packages one by one: all of /usr/include would bring glibc's.
mkdir "$work/include"
for header in sodium.h sodium qrencode.h ZXing; do
  ln -s "/usr/include/$header" "$work/include/$header"
done

qt_include=/usr/include/x86_64-linux-gnu/qt6
flags=(
  -std=c++20 -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror -fcoroutines
  # -isystem as CMake passes imported targets: warnings inside these headers are not ours to fix
  -isystem "$qt_include" -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++
  -isystem /usr/include/qcoro6 -isystem /usr/include/qcoro6/qcoro -isystem /usr/include/qcoro6/QCoro
  -isystem "$work/include"
)
for module in "$qt_include"/Qt*/; do flags+=(-isystem "${module%/}"); done
IFS=';' read -r -a include_dirs <<<"$(sed -n 's/^include\t//p' "$work/sources.txt")"
for folder in "${include_dirs[@]}"; do flags+=(-I"$folder"); done

cache=()
if command -v ccache >/dev/null 2>&1; then cache=(ccache); fi

check() {
  local number="$1" source="$2" definitions="$3"
  local defines=()
  IFS=';' read -r -a list <<<"$definitions"
  for definition in "${list[@]}"; do [ -n "$definition" ] && defines+=("-D$definition"); done
  if "${cache[@]}" "$compiler" "${flags[@]}" "${defines[@]}" -c "$source" -o "$work/$number.o" \
    >"$work/$number.log" 2>&1; then
    echo "ok: ${source#"$root"/}" >"$work/$number.result"
  else
    echo "FAILED: ${source#"$root"/}" >"$work/$number.result"
  fi
}

count=0
while IFS=$'\t' read -r kind source definitions; do
  [ "$kind" = source ] || continue
  count=$((count + 1))
  check "$count" "$source" "$definitions" &
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
done <"$work/sources.txt"
wait

# The manifest that makes the companion per-monitor DPI-aware, as a MinGW build embeds it.
manifest_result="FAILED: src/app/corvanta_manifest.rc"
if (cd "$work" && "$resource_compiler" -O coff "$root/src/app/corvanta_manifest.rc" manifest.o &&
  printf 'int main() { return 0; }\n' >manifest_main.cpp &&
  "$compiler" manifest_main.cpp manifest.o -o manifest.exe && grep -q PerMonitorV2 manifest.exe) \
  >"$work/manifest.log" 2>&1; then
  manifest_result="ok: src/app/corvanta_manifest.rc (linked)"
fi

failed=0
for number in $(seq 1 "$count"); do
  cat "$work/$number.result"
  if grep -q '^FAILED' "$work/$number.result"; then
    failed=1
    cat "$work/$number.log"
  fi
done
echo "$manifest_result"
if [[ "$manifest_result" == FAILED* ]]; then
  failed=1
  cat "$work/manifest.log"
fi

if ! grep -q "/src/platform/win/" "$work/sources.txt"; then
  echo "the Windows implementations are not among the sources: the CMake lists were not read whole"
  exit 1
fi
exit "$failed"
