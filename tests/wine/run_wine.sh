#!/usr/bin/env bash
# Runs the Windows program under wine on a virtual X display of its own and
# drives it with vakkenwerk-drive.exe: the 64-bit build (PE32+) under wine64,
# the 32-bit one (PE32) under the same WoW64 prefix, through qemu's user-mode
# emulation where this machine runs no 32-bit x86 code itself.
#
#   run_wine.sh WORK_DIR DATA_DIR DRIVER.exe PE32PLUS.exe PE32.exe [DRIVER_OPTION...]
#
# WORK_DIR keeps the prefix template (made once with wineboot) and, for each
# run, a fresh prefix copied from it, the driver's output and a screenshot
# (WORK_DIR/screenshot-x64.png, the window after the worked example's run).
# VAKKENWERK_WINE_EMULATE_I386=1 runs the PE32 through qemu even where 32-bit
# code runs natively (the emulation entry then catches every 32-bit program
# started meanwhile). Exits 77, skipped, where a tool is missing, or 1 when
# VAKKENWERK_NO_SKIP is set.
set -euo pipefail

work=$1 data=$2 driver=$3 exe64=$4 exe32=$5
shift 5
driver_options=("$@")

wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
qemu=/usr/bin/qemu-i386-static
binfmt=/proc/sys/fs/binfmt_misc

. "$(dirname "$0")/../skip.sh"

for tool in "$wine64" "$wine32" "$wineserver"; do
    [ -x "$tool" ] || skip "$tool is not installed (wine, wine64, wine32:i386; ./test.sh installs them)"
done
for tool in Xvfb xwd xwdtopnm pnmtopng; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (xvfb, x11-apps, netpbm)"
done
[ -d /usr/share/wine/fonts ] || skip "wine's fonts are not installed (fonts-wine)"

export WINEDEBUG=-all
# No Mono or Gecko: the program needs neither, and wineboot would ask for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$work"
work=$(cd "$work" && pwd)

# A Windows path for a file here (wine's drive Z: is the root).
windows_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    echo "Z:${path//\//\\}"
}

# --- The cleanup: every process, prefix and emulation entry made here -------

xvfb_pid=""
prefixes=()
binfmt_entry=""
binfmt_mounted=""
cleanup() {
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    done
    if [ -n "$binfmt_entry" ] && [ -e "$binfmt/$binfmt_entry" ]; then
        echo -1 >"$binfmt/$binfmt_entry"
    fi
    if [ -n "$binfmt_mounted" ]; then
        umount "$binfmt" || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# --- The display ----------------------------------------------------------------

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display_number || skip "Xvfb did not start (see $work/xvfb.log)"
exec {display_fd}>&-
export DISPLAY=":$display_number"

# --- The prefix template: wineboot once, wine's own fonts linked in -----------

template=$work/template
stamp="$("$wine64" --version) $(stat -c %Y /usr/lib/wine/wine64)"
if [ ! -f "$template/.made-by" ] || [ "$(cat "$template/.made-by")" != "$stamp" ]; then
    echo "Making the prefix template (wineboot)"
    rm -rf "$template"
    prefixes+=("$template")
    started=$SECONDS
    WINEPREFIX=$template WINEARCH=win64 "$wine64" wineboot --init >"$work/wineboot.log" 2>&1
    # Wine draws the window's title bar itself (there is no window manager),
    # so that the screenshot shows it.
    WINEPREFIX=$template "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' \
        /v Decorated /d N /f >>"$work/wineboot.log" 2>&1
    WINEPREFIX=$template "$wineserver" -w
    # Without wine's own fonts, "MS Sans Serif" comes out as Liberation Sans
    # or DejaVu, wider than the layout's cells and buttons were made for.
    ln -sf /usr/share/wine/fonts/* "$template/drive_c/windows/Fonts/"
    echo "$stamp" >"$template/.made-by"
    echo "Template made in $((SECONDS - started)) s"
fi

# A fresh prefix for each run: the template's files linked, those wine writes
# (the registry, the user's folders) copied.
fresh_prefix() {
    local prefix=$1
    rm -rf "$prefix"
    cp -al "$template" "$prefix"
    for file in "$prefix"/*.reg; do
        cp --remove-destination "$template/$(basename "$file")" "$file"
    done
    rm -rf "$prefix/drive_c/users"
    cp -a "$template/drive_c/users" "$prefix/drive_c/users"
    prefixes+=("$prefix")
}

# --- 32-bit code: natively, or through qemu -----------------------------------

emulate_i386() {
    [ -x "$qemu" ] || skip "$qemu is not installed (qemu-user-static; ./test.sh installs it)"
    if [ ! -e "$binfmt/register" ]; then
        mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null \
            || skip "binfmt_misc cannot be mounted here (not root?)"
        binfmt_mounted=yes
    fi
    # An entry left by a run of this test that was killed before it could
    # remove its own (its process is gone) goes first.
    local stale
    for stale in "$binfmt"/vakkenwerk-i386-*; do
        [ -e "$stale" ] || continue
        kill -0 "${stale##*-}" 2>/dev/null || echo -1 >"$stale"
    done
    binfmt_entry=vakkenwerk-i386-$$
    # An i386 ELF executable: the header's class, data, version, type and
    # machine, as qemu's own entry for i386 has them.
    printf '%s' ":$binfmt_entry:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" \
        >"$binfmt/register" || skip "cannot register $qemu with binfmt_misc"
    # qemu 7.2 places a 32-bit guest's mappings only within a reserved range;
    # without one it does not honour wine's address hints and wine cannot map
    # its shared user data at 0x7ffe0000.
    export QEMU_RESERVED_VA=0xffff0000
}

i386_mode=native
if [ -n "${VAKKENWERK_WINE_EMULATE_I386:-}" ] || ! "$wine32" --version >/dev/null 2>&1; then
    emulate_i386
    i386_mode="emulated (qemu-i386)"
    "$wine32" --version >/dev/null || skip "32-bit wine does not start under $qemu"
fi

# --- The runs ------------------------------------------------------------------

status=0
run() {
    local name=$1 exe=$2 mode=$3
    shift 3
    local prefix=$work/prefix-$name
    fresh_prefix "$prefix"
    local started=$SECONDS
    local pause=$work/pause-$name
    rm -f "$pause" "$pause.done"
    echo "== $name: $(basename "$exe"), $mode"
    # The driver's own waits are bounded; this bounds the whole run all the
    # same, so that the cleanup above always runs.
    WINEPREFIX=$prefix timeout --kill-after=10 900 "$wine64" "$(windows_path "$driver")" "$@" \
        "$(windows_path "$exe")" "$(windows_path "$data")" >"$work/drive-$name.log" 2>&1 &
    local drive=$!
    if [[ " $* " = *" --pause-file "* ]]; then
        # The driver says when the window shows the worked example's run.
        while kill -0 "$drive" 2>/dev/null && [ ! -e "$pause" ]; do sleep 0.2; done
        if [ -e "$pause" ]; then
            xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$work/screenshot-$name.png"
            echo "Screenshot: $work/screenshot-$name.png"
            touch "$pause.done"
        fi
    fi
    local result=0
    wait "$drive" || result=$?
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    tr -d '\r' <"$work/drive-$name.log"
    echo "== $name: exit status $result, $((SECONDS - started)) s"
    [ "$result" -eq 0 ] || status=1
}

shot=(--pause-file "$(windows_path "$work/pause-x64")")
run x64 "$exe64" "PE32+ under wine64" "${driver_options[@]}" "${shot[@]}"
[ -e "$work/screenshot-x64.png" ] || {
    echo "FAIL: no screenshot"
    status=1
}
run i686 "$exe32" "PE32, 32-bit code $i386_mode" "${driver_options[@]}"
exit $status
