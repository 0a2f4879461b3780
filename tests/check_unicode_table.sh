#!/usr/bin/env bash
# The table the edit's property test judges a cell's text by is what
# tools/unicode_cell_table.py makes of the Unicode Character Database as
# installed (Debian's unicode-data): a change to the script, or a newer
# database, shows here as a difference to check in. Skipped (77) without the
# database.
set -euo pipefail
source_dir=$1
ucd=/usr/share/unicode
source "$(dirname "$0")/skip.sh"
if [ ! -f "$ucd/UnicodeData.txt" ]; then
    skip "no Unicode Character Database in $ucd (Debian's unicode-data)"
fi
made=$(mktemp)
trap 'rm -f "$made"' EXIT
python3 "$source_dir/tools/unicode_cell_table.py" "$ucd" > "$made"
if ! cmp -s "$source_dir/tests/data/unicode-cell.txt" "$made"; then
    diff -u "$source_dir/tests/data/unicode-cell.txt" "$made" | head -40 || true
    echo "tests/data/unicode-cell.txt is not what tools/unicode_cell_table.py makes of $ucd;" \
         "regenerate it (see the script's first lines)"
    exit 1
fi
echo "tests/data/unicode-cell.txt is current"
