#!/usr/bin/env bash
# The batch companion's instructions a puzzle, on qqwing's puzzles, beside
# qqwing's own solver on the same puzzles, and what starting a worker costs;
# in callgrind instructions (which do not depend on the machine's load):
#
#   bench/batch_headless.sh [PUZZLES]            # default 20000
#
# - a puzzle: (the run over PUZZLES puzzles - the run over no input) / PUZZLES,
#   for the batch companion of this build (BATCH; its windows on the headless
#   platform) and, where BEFORE names one, for another build's (such as one
#   whose windows were Qt widgets on the offscreen platform);
# - qqwing: `qqwing --solve --one-line` over the same puzzles, less over no
#   input, divided the same way;
# - start-up: a whole process on no input, as `--jobs` starts each worker
#   (`--worker`), and as a user starts the program.
#
# The puzzles are `qqwing --generate PUZZLES --one-line` (every difficulty),
# made once per run of the script, or the file PUZZLE_FILE names (its first
# PUZZLES lines). Under callgrind 20,000 puzzles take some minutes a build.
set -euo pipefail
build=${BUILD:-build/release}
batch=${BATCH:-$build/tools/vakkenwerk-batch}
before=${BEFORE:-}
qqwing=${QQWING:-qqwing}
count=${1:-20000}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "${PUZZLE_FILE:-}" ]; then
    head -n "$count" "$PUZZLE_FILE" >"$work/puzzles"
else
    "$qqwing" --generate "$count" --one-line >"$work/puzzles"
fi
count=$(wc -l <"$work/puzzles")

totals() { awk '/^totals:/ { print $2 }' "$1"; }
# Instructions of the whole command "$@" with standard input from $input.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" <"$input" \
        >/dev/null 2>&1 || true
    totals "$work/callgrind"
}
# Instructions a puzzle of the command "$@", in millions, and its count on no input.
per_puzzle() {
    local none many
    input=/dev/null none=$(instructions "$@")
    input=$work/puzzles many=$(instructions "$@")
    awk -v a="$none" -v b="$many" -v n="$count" 'BEGIN { printf "%.2f %.1f\n", (b - a) / n / 1e6, a / 1e6 }'
}

printf '%s puzzles (qqwing --generate, every difficulty)\n' "$count"
printf 'this build: %s\n' "$batch"
[ -z "$before" ] || printf 'BEFORE: %s\n' "$before"
printf '%-58s %12s %12s\n' "what" "a puzzle" "no input"
read -r ours ours_none < <(per_puzzle "$batch")
printf '%-58s %11sM %11sM\n' "vakkenwerk-batch, this build" "$ours" "$ours_none"
if [ -n "$before" ]; then
    read -r theirs theirs_none < <(per_puzzle "$before")
    printf '%-58s %11sM %11sM\n' "vakkenwerk-batch, BEFORE" "$theirs" "$theirs_none"
fi
read -r solver solver_none < <(per_puzzle "$qqwing" --solve --one-line)
printf '%-58s %11sM %11sM\n' "qqwing --solve --one-line" "$solver" "$solver_none"

input=/dev/null
worker=$(instructions "$batch" --worker)
printf '%-58s %11s %11.1fM\n' "a worker's start-up and exit, this build (--worker)" "" "$(awk -v w="$worker" 'BEGIN { print w / 1e6 }')"
if [ -n "$before" ]; then
    worker_before=$(instructions "$before" --worker)
    printf '%-58s %11s %11.1fM\n' "a worker's start-up and exit, BEFORE (--worker)" "" "$(awk -v w="$worker_before" 'BEGIN { print w / 1e6 }')"
fi
awk -v a="$ours" -v q="$solver" 'BEGIN { printf "vakkenwerk-batch / qqwing: %.1f x\n", a / q }'
if [ -n "$before" ]; then
    awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "this build / BEFORE: %.2f\n", a / b }'
fi
