#!/bin/sh
# run_wine.sh PREFIX PROGRAM.exe [ARGUMENT...]: runs a Windows program under
# wine64 on a virtual X display, in a wine prefix of its own (made at the
# first run), and ends that prefix's wine server afterwards. Exits with the
# program's status.
set -u
prefix=$1
shift
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -x "$wine" ]; then
    echo "run_wine.sh: wine64 is not installed" >&2
    exit 77
fi
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$@" || status=$?
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -k 2>/dev/null || true
exit $status
