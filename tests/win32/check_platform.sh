#!/usr/bin/env bash
# The Win32 platform's own test (tst_win32.exe) from the Linux build's tests:
# built in the 64-bit Windows build (build/windows-x64, which windows_build_*
# configures) and run under wine64 on a virtual display, in a prefix of its
# own under WORK_DIR.
#
#   check_platform.sh SOURCE_DIR WORK_DIR
#
# Exits 77, skipped, where MinGW-w64 or wine is missing, or 1 when
# VAKKENWERK_NO_SKIP is set.
set -euo pipefail
source=$1 work=$2
. "$(dirname "$0")/../skip.sh"
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    skip "x86_64-w64-mingw32-g++-posix is not installed (g++-mingw-w64-x86-64; ./test.sh installs it)"
[ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null ||
    skip "wine64 is not installed (./test.sh installs it)"
cd "$source"
[ -f build/windows-x64/CMakeCache.txt ] || cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target tst_win32
exec "$source/tests/win32/run_wine.sh" "$work/prefix" build/windows-x64/tests/win32/tst_win32.exe
