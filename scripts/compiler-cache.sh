# Sourced by the build scripts: where the machine has ccache, sets `launcher` to the CMake arguments
# that compile through it. A compiler cache makes rebuilds of unchanged sources nearly free.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout count as relative, so another clone of the project hits the same cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # Files compiled with a precompiled header are cached too; these are the settings ccache asks for.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi
