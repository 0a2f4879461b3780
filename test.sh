#!/usr/bin/env bash
# Builds vakkenwerk and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the tests headless.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

install_missing_packages
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVAKKENWERK_SANITIZE=ON
cmake --build build/sanitize

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/sanitize
ctest --output-on-failure "$@"
