#!/usr/bin/env bash
# Builds the Debian package the way the README says (a Release build, then
# `cpack -G DEB`) and checks it: its fields and files, the packaged batch
# companion solving a puzzle after `dpkg-deb -x`, the desktop entry (as a file
# manager meets it: check_desktop_entry.sh) and the
# AppStream metadata (and that a software centre's search finds the program),
# lintian with Debian's hardening checks, and that `cmake --install` installs
# the same files.
#
#   check_package.sh SOURCE_DIR WORK_DIR VERSION
#
# The sanitizer build cannot be packaged (its programs need libasan), hence the
# Release build of its own in WORK_DIR.
set -euo pipefail
source_dir=$1
work=$2
version=$3

missing=()
for tool in dpkg-deb file readelf lintian desktop-file-validate update-desktop-database gio \
    appstreamcli man; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ -n "${VAKKENWERK_NO_SKIP:-}" ]; then
        echo "FAILED: the package check needs ${missing[*]}" >&2
        exit 1
    fi
    echo "SKIP: the package check needs ${missing[*]} (./test.sh installs them)"
    exit 0
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$work"
build=$work/build
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVAKKENWERK_DEB_HARDENING=ON > "$work/configure.log"
cmake --build "$build" --parallel 2 > "$work/build.log" || { cat "$work/build.log"; exit 1; }

architecture=$(dpkg --print-architecture)
deb=$build/vakkenwerk_${version}_${architecture}.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
[ -f "$deb" ] || { echo "FAIL: cpack made no $(basename "$deb")" >&2; ls "$build" >&2; exit 1; }
echo "made $(basename "$deb")"

# Fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vakkenwerk ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "the vakkenwerk developers <vakkenwerk@example.org>" ] \
    || fail "Maintainer is '$(field Maintainer)'"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    field Depends | grep -q "$library (>=" || fail "Depends lacks $library: $(field Depends)"
done
field Depends | grep -q asan && fail "Depends names the sanitizer: $(field Depends)"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', not qt6-wayland"
[ "$(field Description | wc -l)" -ge 3 ] || fail "no extended description: $(field Description)"

# Files.
expected_files="\
./usr/games/vakkenwerk
./usr/games/vakkenwerk-batch
./usr/share/applications/org.example.vakkenwerk.desktop
./usr/share/doc/vakkenwerk/changelog.gz
./usr/share/doc/vakkenwerk/copyright
./usr/share/icons/hicolor/128x128/apps/vakkenwerk.png
./usr/share/icons/hicolor/16x16/apps/vakkenwerk.png
./usr/share/icons/hicolor/256x256/apps/vakkenwerk.png
./usr/share/icons/hicolor/32x32/apps/vakkenwerk.png
./usr/share/icons/hicolor/48x48/apps/vakkenwerk.png
./usr/share/icons/hicolor/64x64/apps/vakkenwerk.png
./usr/share/man/man6/vakkenwerk-batch.6.gz
./usr/share/man/man6/vakkenwerk.6.gz
./usr/share/metainfo/org.example.vakkenwerk.metainfo.xml"
files=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort)
[ "$files" = "$expected_files" ] || fail "files differ:
$(diff <(echo "$expected_files") <(echo "$files"))"

# Unpacked into a temporary root: what the files hold.
root=$work/root
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
for program in vakkenwerk vakkenwerk-batch; do
    file -b "$root/usr/games/$program" | grep -q ', stripped' || fail "$program is not stripped"
    readelf -d "$root/usr/games/$program" | grep -qE 'RPATH|RUNPATH' \
        && fail "$program carries a run path"
    man --warnings -l "$root/usr/share/man/man6/$program.6.gz" 2>&1 > /dev/null | grep . \
        && fail "the manual page of $program has warnings"
done
for size in 16 32 48 64 128 256; do
    file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/vakkenwerk.png" \
        | grep -q "PNG image data, $size x $size," || fail "the $size pixel icon is wrong"
done
zcat "$root/usr/share/doc/vakkenwerk/changelog.gz" | head -1 | grep -qF "vakkenwerk ($version)" \
    || fail "the changelog does not begin with version $version"

example() { awk -v name="$1" '$1 == name { print $2 }' "$source_dir/tests/data/worked-example.txt"; }
puzzle=$(example puzzle)
solution=$(example solution)
solved=$(echo "$puzzle" | QT_QPA_PLATFORM=offscreen "$root/usr/games/vakkenwerk-batch" 2> "$work/batch.err")
[ "${solved:0:81}" = "$solution" ] || fail "the packaged vakkenwerk-batch gave '${solved:0:81}'
$(cat "$work/batch.err")"

"$source_dir/tests/check_desktop_entry.sh" \
    "$root/usr/share/applications/org.example.vakkenwerk.desktop" \
    || fail "the packaged desktop entry fails its check"
appstream=$(appstreamcli validate --no-net \
    "$root/usr/share/metainfo/org.example.vakkenwerk.metainfo.xml" 2>&1 || true)
echo "$appstream"
echo "$appstream" | grep -q '^E:' && fail "appstreamcli validate reports errors"
appstream_tree=$(appstreamcli validate-tree --no-net "$root" 2>&1 || true)
echo "$appstream_tree"
echo "$appstream_tree" | grep -q '^E:' && fail "appstreamcli validate-tree reports errors"

# Keywords a software centre searches, in English and Dutch.
metainfo=$root/usr/share/metainfo/org.example.vakkenwerk.metainfo.xml
for keyword in puzzle sudoku "number place" "nine by nine"; do
    grep -q "<keyword>$keyword</keyword>" "$metainfo" || fail "no keyword '$keyword'"
done
for keyword in puzzel sudoku cijferpuzzel "negen bij negen"; do
    grep -q "<keyword xml:lang=\"nl\">$keyword</keyword>" "$metainfo" \
        || fail "no Dutch keyword '$keyword'"
done
grep -q '<url' "$metainfo" && fail "the metainfo names a URL, and the program has none"
# The search of a software centre, over the unpacked package only: in a
# mount namespace of its own, the package's metainfo and desktop entry stand
# in the system's places, so that appstreamcli sees nothing else. ("nine"
# is only in the keywords.)
if unshare --mount --propagation private true 2> /dev/null; then
    for term in sudoku nine; do
        found=$(unshare --mount --propagation private sh -c '
            mount --bind "$1/usr/share/metainfo" /usr/share/metainfo &&
            mount --bind "$1/usr/share/applications" /usr/share/applications &&
            appstreamcli search "$2" --cachepath "$3" --no-cache' sh "$root" "$term" \
            "$work/appstream-cache" 2>&1 || true)
        echo "$found" | grep -q '^Identifier: org.example.vakkenwerk ' \
            || fail "appstreamcli search $term does not find the program: $found"
    done
else
    # Not a tool that could be installed but what the machine allows (a
    # chroot, a container without the right): said, and passed over.
    echo "not checked: appstreamcli search (no mount namespace may be made here)"
fi

lintian_report=$(lintian -I "$deb" 2>&1 || true)
echo "$lintian_report"
echo "$lintian_report" | grep -q '^E:' && fail "lintian reports errors"
echo "$lintian_report" | grep -q 'hardening-no-' && fail "lintian finds a program not hardened"

# `cmake --install` installs the same files.
installed=$work/installed
rm -rf "$installed"
cmake --install "$build" --prefix "$installed/usr" > /dev/null
install_files=$(cd "$installed" && find . -type f | sort)
[ "$install_files" = "$expected_files" ] || fail "cmake --install installs other files:
$(diff <(echo "$expected_files") <(echo "$install_files"))"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
