#!/usr/bin/env bash
# Start-up time: runs vakkenwerk-startup-time RUNS times (default 20) on the
# current display (or offscreen where there is none) and prints the median
# time from process start until the window is exposed, measured from outside.
set -euo pipefail
tool=${STARTUP_TOOL:-build/release/bench/vakkenwerk-startup-time}
runs=${1:-20}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
"$tool" >/dev/null # warm the file cache
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$tool" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 ))
done | sort -n | awk '{ t[NR] = $1 } END { printf "median of %d starts: %.1f ms (process start to exit right after exposure)\n", NR, t[int((NR + 1) / 2)] / 1000 }'
