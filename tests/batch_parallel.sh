#!/bin/sh
# GNU parallel carries the batch companion beyond one process: the recipe of
# the README, run locally with two job slots (no -S, so no ssh), must give
# byte for byte what one process gives, on mixed input.
#
#   tests/batch_parallel.sh BATCH TEST_DATA
set -eu
batch=$1
data=$2
. "$(dirname "$0")/skip.sh"
if ! command -v parallel >/dev/null 2>&1; then
    skip "GNU parallel is not installed (apt install parallel)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A thousand boards of every kind, a line each, and lines that are no puzzle.
cut -d, -f2 "$data/soak-slice.csv" | grep -v '^$' >"$work/in"
printf '%s\n' 'no puzzle' '# a comment' '1 2 3' >>"$work/in"
cut -d, -f2 "$data/qqwing.csv" | grep -v '^$' >>"$work/in"

"$batch" --paste <"$work/in" >"$work/one" 2>/dev/null || true
parallel --will-cite --pipe --keep-order -j 2 --block 20k "$batch" --paste \
    <"$work/in" >"$work/parallel" 2>/dev/null || true
if cmp "$work/one" "$work/parallel"; then
    echo "parallel --pipe --keep-order with two job slots: the same $(wc -l <"$work/one") lines"
else
    echo "FAIL: parallel's output differs from one process's"
    exit 1
fi
