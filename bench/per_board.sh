#!/usr/bin/env bash
# Worst-case cost of one board through the batch companion, without its
# start-up: the time for 201 copies of a puzzle minus the time for 1 copy,
# divided by 200 (median and range of RUNS runs, default 9), and, with
# valgrind, the instructions for 11 copies minus 1 copy, divided by 10.
#
#   bench/per_board.sh [RUNS]
#
# The puzzle (from qqwing, "expert") stalls after the singles place three
# digits: 55 cells stay open, so every pass walks all of them.
set -euo pipefail
batch=${BATCH:-build/release/tools/vakkenwerk-batch}
runs=${1:-9}
puzzle=${PUZZLE:-1.7..........65.....8...46...61..39.84........9..........3...89..9.8..7.5...7...3}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 11 201; do
    for _ in $(seq "$n"); do echo "$puzzle"; done >"$work/$n.txt"
done

elapsed() { # microseconds for one batch run over the file $1
    local start
    start=$(date +%s%N)
    "$batch" <"$1" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 ))
}
for _ in $(seq "$runs"); do
    one=$(elapsed "$work/1.txt")
    many=$(elapsed "$work/201.txt")
    awk -v a="$one" -v b="$many" 'BEGIN { printf "%.2f\n", (b - a) / 200 / 1000 }'
done | sort -n | awk '{ t[NR] = $1 } END { printf "time per board: median %.2f ms, range %.2f-%.2f ms (%d runs)\n", t[int((NR + 1) / 2)], t[1], t[NR], NR }'

if command -v valgrind >/dev/null; then
    for n in 1 11; do
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$n" "$batch" \
            <"$work/$n.txt" >/dev/null 2>&1
    done
    one=$(awk '/^totals:/ { print $2 }' "$work/callgrind.1")
    many=$(awk '/^totals:/ { print $2 }' "$work/callgrind.11")
    awk -v a="$one" -v b="$many" 'BEGIN { printf "instructions per board: %.1f M\n", (b - a) / 10 / 1e6 }'
fi
