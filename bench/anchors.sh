#!/usr/bin/env bash
# Start-up, close and the worst board's run, each beside its anchor, in
# callgrind instructions (which do not depend on the machine's load), in one
# run, printed with their ratios:
#
#   bench/anchors.sh
#
# - start-up: process start to the window exposed, offscreen, of the program
#   (vakkenwerk-startup-time) and of a hello-world Qt Widgets window with one
#   QLabel (vakkenwerk-hello-startup), shown the same way;
# - close: what the same two processes do after exposure (tearing the window
#   down, the application and the exit);
# - the worst board's run: the solve run behind "starten" on the shown window
#   (its two repaints included), on a board whose run leaves 55 cells open,
#   counted inside QAbstractButton::click(); against its floor: the lookups
#   that run makes (vakkenwerk-lookup-recorder), replayed alone, plus one full
#   repaint of the shown content (vakkenwerk-worst-run --floor). Both 11 times
#   less once, divided by 10.
set -euo pipefail
build=${BUILD:-build/release}
startup=$build/bench/vakkenwerk-startup-time
hello=$build/bench/vakkenwerk-hello-startup
worst=$build/bench/vakkenwerk-worst-run
recorder=$build/bench/vakkenwerk-lookup-recorder
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

totals() { awk '/^totals:/ { print $2 }' "$1"; }

# Start-up to exposed (the tools write callgrind's count then, into a file
# ending in .1) and what follows it (the last file).
run_startup() { # tool name
    rm -f "$work"/start*
    valgrind --tool=callgrind --callgrind-out-file="$work/start" "$1" >/dev/null 2>&1
    echo "$(totals "$work/start.1") $(totals "$work/start")"
}
read -r program_up program_close < <(run_startup "$startup")
read -r hello_up hello_close < <(run_startup "$hello")

# Instructions inside the function $1 over `vakkenwerk-worst-run ARGS...`.
inside() {
    local function=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/worst" --toggle-collect="$function" \
        "$worst" "$@" >/dev/null 2>&1
    totals "$work/worst"
}
"$recorder" >"$work/names"
run1=$(inside 'QAbstractButton::click()' 1)
run11=$(inside 'QAbstractButton::click()' 11)
floor1=$(inside '*floorOfTheRun*' --floor "$work/names" 1)
floor11=$(inside '*floorOfTheRun*' --floor "$work/names" 11)

awk -v pu="$program_up" -v hu="$hello_up" -v pc="$program_close" -v hc="$hello_close" \
    -v r1="$run1" -v r11="$run11" -v f1="$floor1" -v f11="$floor11" \
    -v lookups="$(wc -l <"$work/names")" 'BEGIN {
    run = (r11 - r1) / 10; floor = (f11 - f1) / 10
    printf "%-40s %9s %9s  %s\n", "what", "program", "anchor", "ratio"
    printf "%-40s %8.1fM %8.1fM  %.2fx\n", "start-up to the window exposed", pu / 1e6, hu / 1e6, pu / hu
    printf "%-40s %8.2fM %8.2fM  %.2fx\n", "close to exit", pc / 1e6, hc / 1e6, pc / hc
    printf "%-40s %8.1fM %8.1fM  %.2fx\n", "worst board, the run inside the click", run / 1e6, floor / 1e6, run / floor
    printf "(anchors: a hello-world window with one QLabel; the run'\''s floor: its %d lookups replayed alone plus one full repaint)\n", lookups
}'
