#!/usr/bin/env bash
# Builds vakkenwerk in Release and opens it on the user's display. Installs and
# builds only what the program needs (the tests' packages come with test.sh).
set -euo pipefail
# The arguments are the program's (a PUZZLE file named from where run.sh was
# called), so the program runs in the caller's folder; the build in this one.
caller=$PWD
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
source tools/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "vakkenwerk needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    exit 1
fi

install_missing_packages "${program_packages[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release --target vakkenwerk
# The program itself says so in one sentence when the display does not answer.
cd "$caller"
exec "$root/build/release/app/vakkenwerk" "$@"
