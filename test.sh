#!/usr/bin/env bash
# Builds vakkenwerk and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every tier of tests (the Qt Test
# programs headless, the soak slice, the on-screen scenarios, the package).
# Arguments go to ctest (for example -L unit).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

install_missing_packages
cmake --preset sanitize
cmake --build --preset sanitize

# Everything the tests need was installed above: a missing tool is a failure.
export VAKKENWERK_NO_SKIP=1
ctest --preset sanitize "$@"
