#!/usr/bin/env bash
# The desktop entry as a file manager meets it: valid, offered under "Open
# with" for the files it declares (its MimeType, asked through GIO, the
# library GNOME's and other file managers use, in a data folder of its own),
# and started with the chosen file's path as its one argument (%f), spaces and
# all. The program is a stand-in that writes down its arguments, so that no
# window opens.
#
#   check_desktop_entry.sh DESKTOP_FILE
set -euo pipefail
entry=$1

missing=()
for tool in desktop-file-validate update-desktop-database gio; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ -n "${VAKKENWERK_NO_SKIP:-}" ]; then
        echo "FAILED: the desktop entry check needs ${missing[*]}" >&2
        exit 1
    fi
    echo "SKIP: the desktop entry check needs ${missing[*]} (./test.sh installs them)"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

desktop-file-validate "$entry" || fail "desktop-file-validate reports errors"
# GIO appends the file to an Exec line without a field code, but other
# launchers pass nothing there: the entry has to ask for the file with %f.
grep -qx 'Exec=vakkenwerk %f' "$entry" || fail "Exec does not take the file (%f): $(grep '^Exec=' "$entry")"

name=$(basename "$entry")
mkdir -p "$work/data/applications" "$work/bin" "$work/config" "$work/home"
cp "$entry" "$work/data/applications/$name"
# As the package's trigger does on installation.
update-desktop-database "$work/data/applications"
cat > "$work/bin/vakkenwerk" <<STUB
#!/bin/sh
printf '%s\n' "\$#" "\$@" > "$work/arguments.tmp" && mv "$work/arguments.tmp" "$work/arguments"
STUB
chmod +x "$work/bin/vakkenwerk"

# Only this data folder and the system's MIME database: no other program, no
# setting of the user's.
in_session() {
    env -i HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" XDG_DATA_HOME="$work/data" \
        XDG_DATA_DIRS=/usr/share/mime-only XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" "$@"
}
# GIO reads the MIME database under XDG_DATA_DIRS or XDG_DATA_HOME: the
# system's, without its applications.
mkdir -p "$work/data/mime"
cp -r /usr/share/mime/. "$work/data/mime/"

for type in text/plain text/csv text/tab-separated-values; do
    offered=$(in_session gio mime "$type" 2>&1 || true)
    echo "$offered" | grep -q "^	$name\$" \
        || fail "a file manager does not offer the program for $type: $offered"
done

puzzle="$work/my puzzles.csv"
echo "..3...78......9......123...234.....1.........8.....567...678......9......12...6.." > "$puzzle"
in_session gio launch "$work/data/applications/$name" "$puzzle" || fail "gio launch failed"
for _ in $(seq 100); do
    [ -f "$work/arguments" ] && break
    sleep 0.1
done
if [ -f "$work/arguments" ]; then
    got=$(cat "$work/arguments")
    [ "$got" = "1
$puzzle" ] || fail "the program was started with: $got"
else
    fail "the program was not started"
fi
# Started from the menu, without a file: no argument at all.
rm -f "$work/arguments"
in_session gio launch "$work/data/applications/$name" || fail "gio launch failed"
for _ in $(seq 100); do
    [ -f "$work/arguments" ] && break
    sleep 0.1
done
[ "$(cat "$work/arguments" 2> /dev/null)" = 0 ] \
    || fail "the program was started from the menu with: $(cat "$work/arguments" 2> /dev/null)"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "desktop entry checks passed"
