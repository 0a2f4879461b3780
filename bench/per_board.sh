#!/usr/bin/env bash
# The cost of one board, and of start-up, in time and in instructions.
#
#   bench/per_board.sh [RUNS]
#
# Time: the batch companion as users run it (its window unshown) on 201
# copies of the worst-case puzzle minus 1 copy, divided by 200; median and
# range of RUNS runs (default 9).
#
# Instructions (valgrind's callgrind, which does not depend on the machine's
# load):
# - the solve run on the shown window (vakkenwerk-batch --shown), counted
#   inside QAbstractButton::click() only: 11 runs minus 1, divided by 10, on
#   the worst-case puzzle and on a puzzle the singles settle;
# - the batch companion as users run it: the worst-case puzzle (11 copies
#   minus 1, divided by 10) and mixed puzzles (the 48 of tests/data/qqwing.csv,
#   every difficulty, minus an empty input, divided by 48);
# - start-up, process start to the window exposed (offscreen), of the program
#   and of a hello-world Qt window, and their ratio; and the closing, what the
#   same processes do after exposure (closing the window and exiting);
# - peak memory (resident set, GNU time) of the same two processes, median of
#   RUNS runs.
#
# The worst-case puzzle (from qqwing, "expert") stalls after the singles place
# three digits: 55 cells stay open, so every pass walks all of them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-build/release}
batch=${BATCH:-$build/tools/vakkenwerk-batch}
startup=${STARTUP_TOOL:-$build/bench/vakkenwerk-startup-time}
hello=${HELLO_TOOL:-$build/bench/vakkenwerk-hello-startup}
runs=${1:-9}
worst=${PUZZLE:-1.7..........65.....8...46...61..39.84........9..........3...89..9.8..7.5...7...3}
singles=${SINGLES_PUZZLE:-.5.2879..7......2......4....8.56......4.72....2.1...7..6....5....5..9.82.4.......}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 11 201; do
    for _ in $(seq "$n"); do echo "$worst"; done >"$work/worst.$n"
done
for n in 1 11; do
    for _ in $(seq "$n"); do echo "$singles"; done >"$work/singles.$n"
done
cut -d, -f2 "$here/../tests/data/qqwing.csv" >"$work/mixed"
: >"$work/none"

elapsed() { # microseconds for one batch run over the file $1
    local start
    start=$(date +%s%N)
    "$batch" <"$1" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 ))
}
for _ in $(seq "$runs"); do
    one=$(elapsed "$work/worst.1")
    many=$(elapsed "$work/worst.201")
    awk -v a="$one" -v b="$many" 'BEGIN { printf "%.2f\n", (b - a) / 200 / 1000 }'
done | sort -n | awk '{ t[NR] = $1 } END { printf "time per board: median %.2f ms, range %.2f-%.2f ms (%d runs)\n", t[int((NR + 1) / 2)], t[1], t[NR], NR }'

command -v valgrind >/dev/null || exit 0

totals() { awk '/^totals:/ { print $2 }' "$1"; }
# Instructions of the batch companion over the file $1; more arguments go to
# valgrind.
count() {
    local input=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" "$batch" $shown \
        <"$input" >/dev/null 2>&1
    totals "$work/callgrind"
}
per() { # (after - before) / n, in millions
    awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.1f M", (b - a) / n / 1e6 }'
}

# The solve run on the shown window; a build from before --shown shows it anyway.
shown=""
"$batch" --help 2>/dev/null | grep -q -- --shown && shown="--shown"
click=(--toggle-collect='QAbstractButton::click()')
echo "solve run, window shown, worst-case puzzle: $(per "$(count "$work/worst.1" "${click[@]}")" "$(count "$work/worst.11" "${click[@]}")" 10)"
echo "solve run, window shown, puzzle the singles settle: $(per "$(count "$work/singles.1" "${click[@]}")" "$(count "$work/singles.11" "${click[@]}")" 10)"

# The batch companion as users run it.
shown=""
echo "batch, worst-case puzzle, per board: $(per "$(count "$work/worst.1")" "$(count "$work/worst.11")" 10)"
echo "batch, mixed puzzles, per puzzle: $(per "$(count "$work/none")" "$(count "$work/mixed")" "$(wc -l <"$work/mixed")")"

# Start-up to the window exposed: the tools write the count at that moment
# (a second file, ending in .1); the exit is not counted.
exposed() {
    rm -f "$work"/start*
    valgrind --tool=callgrind --callgrind-out-file="$work/start" "$1" >/dev/null 2>&1
    totals "$(ls "$work"/start*.1 2>/dev/null || echo "$work/start")"
}
# What follows exposure, the closing of the window and the exit, is in the
# last file; a build without the count at exposure has none.
closing() {
    if [ -e "$work/start.1" ]; then totals "$work/start"; else echo 0; fi
}
program=$(exposed "$startup")
program_closing=$(closing)
yardstick=$(exposed "$hello")
yardstick_closing=$(closing)
awk -v p="$program" -v h="$yardstick" 'BEGIN { printf "start-up to the window exposed: %.1f M, hello-world window %.1f M, ratio %.2f\n", p / 1e6, h / 1e6, p / h }'
awk -v p="$program_closing" -v h="$yardstick_closing" 'BEGIN { printf "closing (the process after exposure): %.1f M, hello-world window %.1f M\n", p / 1e6, h / 1e6 }'

# Peak memory (resident set) of the start-up tools, median of RUNS runs.
peak() {
    for _ in $(seq "$runs"); do
        /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1
    done | sort -n | awk '{ m[NR] = $1 } END { print m[int((NR + 1) / 2)] }'
}
if [ -x /usr/bin/time ]; then
    echo "peak memory to the window exposed: $(peak "$startup") KiB, hello-world window $(peak "$hello") KiB"
fi
