#!/usr/bin/env bash
# Builds vakkenwerk in Release and opens it on the user's display. Installs and
# builds only what the program needs (the tests' packages come with test.sh).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "vakkenwerk needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    exit 1
fi

install_missing_packages "${program_packages[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release --target vakkenwerk
# The program itself says so in one sentence when the display does not answer.
exec build/release/app/vakkenwerk "$@"
