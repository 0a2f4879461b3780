#!/usr/bin/env bash
# Cross-builds the wine tests' Windows programs for one architecture with
# MinGW-w64: the driver and the harness's stand-in (tests/wine).
#
#   build_windows.sh ARCH SOURCE_DIR BUILD_DIR     (ARCH: x86_64 or i686)
#
# Exits 77, skipped, where the cross compiler is missing, or 1 when
# VAKKENWERK_NO_SKIP is set.
set -euo pipefail
arch=$1 source=$2 build=$3
compiler=$arch-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null || ! command -v "$arch-w64-mingw32-windres" >/dev/null; then
    message="$compiler is not installed (g++-mingw-w64-${arch//_/-}; ./test.sh installs it)"
    if [ -n "${VAKKENWERK_NO_SKIP:-}" ]; then
        echo "FAIL: $message" >&2
        exit 1
    fi
    echo "SKIP: $message"
    exit 77
fi
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_RC_COMPILER="$arch-w64-mingw32-windres"
cmake --build "$build" -j 4
