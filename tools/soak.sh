#!/usr/bin/env bash
# Soak: builds in Release, makes BOARDS fresh boards with qqwing (default
# 20000), passes them all through the real window with the batch companion,
# checks every result, and checks that peak memory after 10,000 boards is
# within 5 % of what it is after 1,000.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
install_missing_packages

boards=${1:-20000}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target vakkenwerk-batch
mkdir -p build/soak
python3 tools/soak.py make "$boards" build/soak/boards.csv
python3 tools/soak.py run build/release/tools/vakkenwerk-batch build/soak/boards.csv
python3 tools/soak.py memory build/release/tools/vakkenwerk-batch build/soak/boards.csv
