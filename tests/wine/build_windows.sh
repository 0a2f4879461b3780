#!/usr/bin/env bash
# Cross-builds the Windows program and the wine tests' driver for one
# architecture with MinGW-w64, through its preset (build/windows-x64 or
# build/windows-i686 in the source tree).
#
#   build_windows.sh PRESET SOURCE_DIR     (PRESET: windows-x64 or windows-i686)
#
# Exits 77, skipped, where the cross compiler is missing, or 1 when
# VAKKENWERK_NO_SKIP is set.
set -euo pipefail
source "$(dirname "$0")/../skip.sh"
preset=$1 source=$2
case $preset in
windows-x64) triplet=x86_64-w64-mingw32 package=g++-mingw-w64-x86-64 ;;
windows-i686) triplet=i686-w64-mingw32 package=g++-mingw-w64-i686 ;;
*) echo "build_windows.sh: unknown preset $preset" >&2; exit 2 ;;
esac
if ! command -v "$triplet-g++-posix" >/dev/null || ! command -v "$triplet-windres" >/dev/null; then
    skip "$triplet-g++-posix is not installed ($package; ./test.sh installs it)"
fi
cd "$source"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
    --target vakkenwerk vakkenwerk-drive
