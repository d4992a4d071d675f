#!/usr/bin/env bash
# Syntax-checks the Windows sources with the MinGW cross compiler against the Linux Qt headers, so code
# that only a Windows build compiles cannot rot unnoticed: src/platform/win and src/platform/common, and
# every other source file with a Windows branch (Q_OS_WIN, _WIN32), which Linux builds never see.
set -euo pipefail

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "skipped: no cross compiler"
  exit 0
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
qt_include=/usr/include/x86_64-linux-gnu/qt6
flags=(
  -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
  # the definitions of the real build (top-level and src/platform/win CMakeLists.txt)
  -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX
  -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_URL_CAST_FROM_STRING
  -DQT_NO_NARROWING_CONVERSIONS_IN_CONNECT -DQT_USE_QSTRINGBUILDER
  # -isystem as CMake passes imported targets: warnings inside Qt's headers are not ours to fix
  -isystem "$qt_include" -isystem "$qt_include/QtCore" -isystem "$qt_include/QtNetwork"
  -isystem "$qt_include/QtGui" -isystem "$qt_include/QtWidgets" -isystem "$qt_include/QtQml"
  -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++
  -isystem /usr/include/qcoro6 -isystem /usr/include/qcoro6/qcoro -isystem /usr/include/qcoro6/QCoro -fcoroutines
  -I"$root/src"
)

failed=0
count=0
while IFS= read -r -d '' source; do
  count=$((count + 1))
  if "$compiler" "${flags[@]}" "$source"; then
    echo "ok: ${source#"$root"/}"
  else
    echo "FAILED: ${source#"$root"/}"
    failed=1
  fi
done < <({
  find "$root/src/platform/win" "$root/src/platform/common" -name '*.cpp' -print0
  grep -rlZ -E 'Q_OS_WIN|_WIN32' --include='*.cpp' "$root/src"
} | sort -zu)

if [ "$count" -eq 0 ]; then
  echo "no Windows sources found under src/platform/win"
  exit 1
fi
exit "$failed"
