#!/usr/bin/env bash
# Builds vakkenwerk in Release and opens it on the user's display.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "vakkenwerk needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    exit 1
fi

install_missing_packages

# With a stale DISPLAY, Qt would abort with a long text about plugins; ask the
# X server first (unless Wayland or another platform is asked for).
if [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-xcb}" = xcb ] \
    && ! xdpyinfo > /dev/null 2>&1; then
    echo "vakkenwerk cannot open the display \"${DISPLAY:-}\": no X server answers there." >&2
    exit 1
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release
exec build/release/app/vakkenwerk "$@"
