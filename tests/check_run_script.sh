#!/usr/bin/env bash
# run.sh hands its arguments to the program as the caller wrote them: a PUZZLE
# file named relative to the caller's folder is found, from any folder. Checked
# on a copy of run.sh beside stand-ins for what it calls (the package set-up,
# cmake and the program), so that nothing is installed or built.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

root="$work/checkout"
mkdir -p "$root/tools" "$root/build/release/app" "$work/bin" "$work/elsewhere/puzzles"
cp "$source_dir/run.sh" "$root/run.sh"
cat > "$root/tools/setup.sh" <<'STUB'
program_packages=()
install_missing_packages() { :; }
STUB
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
# The program's stand-in: says where it runs and whether its argument is a file there.
cat > "$root/build/release/app/vakkenwerk" <<'STUB'
#!/bin/sh
if [ -f "$1" ]; then echo "found $1 in $PWD"; else echo "no $1 in $PWD"; fi
STUB
chmod +x "$root/run.sh" "$work/bin/cmake" "$root/build/release/app/vakkenwerk"
echo "..3...78......9......123...234.....1.........8.....567...678......9......12...6.." \
    > "$work/elsewhere/puzzles/p.txt"

fail=0
check() { # what run.sh said, what it should have said
    if [ "$1" != "$2" ]; then
        echo "FAIL: got '$1', expected '$2'"
        fail=1
    fi
}
cd "$work/elsewhere"
check "$(PATH="$work/bin:$PATH" DISPLAY=:0 ../checkout/run.sh puzzles/p.txt)" \
      "found puzzles/p.txt in $work/elsewhere"
cd "$work/elsewhere/puzzles"
check "$(PATH="$work/bin:$PATH" DISPLAY=:0 "$root/run.sh" p.txt)" \
      "found p.txt in $work/elsewhere/puzzles"
check "$(PATH="$work/bin:$PATH" DISPLAY=:0 bash ../../checkout/run.sh ./p.txt)" \
      "found ./p.txt in $work/elsewhere/puzzles"
exit $fail
