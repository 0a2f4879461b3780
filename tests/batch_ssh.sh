#!/bin/sh
# The README's recipe across machines, over ssh for real, all on the loopback:
# the test makes a user and keys, starts its own sshd on a free loopback port,
# and runs GNU parallel with one job slot here (as root) and one over ssh (as
# that user), the program named by its full path, as root's PATH over ssh has
# no games folder. The results must be byte for byte one process's, and the
# total counted from the verdict lines of all blocks must be one process's
# total. The test ends only the sshd it started, and removes the user.
#
#   tests/batch_ssh.sh BATCH TEST_DATA [PUZZLES]
#
# PUZZLES, a file of puzzles one a line, takes the place of the test data's
# boards, to measure the recipe's time against one process's on more of them,
# in parallel's blocks of 1 MB, as the README gives it.
set -eu
batch=$(realpath "$1")
data=$2
puzzles=${3:-}
# Skipped where a tool is missing or this is not root; ./test.sh installs the
# tools (and runs as root, as CI does), and there a skip is a failure.
. "$(dirname "$0")/skip.sh"
for tool in parallel ssh ssh-keygen /usr/sbin/sshd python3 useradd; do
    command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (apt install parallel openssh-server openssh-client)"
done
[ "$(id -u)" -eq 0 ] || skip "making a user for the ssh login needs root"

work=$(mktemp -d)
chmod 755 "$work"
user=vkwssh$$
sshd_pid=
cleanup() {
    if [ -n "$sshd_pid" ]; then
        kill "$sshd_pid" 2>/dev/null || true
        wait "$sshd_pid" 2>/dev/null || true
    fi
    userdel "$user" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The user, with a home of the test's and no password to log in with ('*' is
# no password, and not a locked account).
mkdir -p "$work/home/.ssh"
useradd -M -d "$work/home" -s /bin/sh -p '*' "$user"
ssh-keygen -q -t ed25519 -N '' -C vakkenwerk-test-host -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C vakkenwerk-test-client -f "$work/client_key"
cp "$work/client_key.pub" "$work/home/.ssh/authorized_keys"
chmod 700 "$work/home/.ssh"
chmod 600 "$work/home/.ssh/authorized_keys"
chown -R "$user" "$work/home"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/sshd_config" <<EOF
ListenAddress 127.0.0.1:$port
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/home/.ssh/authorized_keys
AllowUsers $user
PermitRootLogin no
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
EOF
cat >"$work/ssh_config" <<EOF
Host 127.0.0.1
    Port $port
    IdentityFile $work/client_key
    IdentitiesOnly yes
    UserKnownHostsFile $work/known_hosts
    StrictHostKeyChecking yes
    BatchMode yes
EOF
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" >"$work/known_hosts"
# sshd's privilege separation needs its folder, which the service makes at boot.
mkdir -p /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
ssh="ssh -F $work/ssh_config"
tries=0
until $ssh "$user@127.0.0.1" true 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -ge 100 ] || ! kill -0 "$sshd_pid" 2>/dev/null; then
        echo "FAIL: no ssh login to $user@127.0.0.1:$port"
        cat "$work/sshd.log"
        exit 1
    fi
    sleep 0.1
done
echo "sshd on 127.0.0.1:$port, $user logs in with the test's key"

# The program where the user can run it too (the build may lie in a folder
# that only root may enter); it links no library of the build's own.
mkdir "$work/bin"
cp "$batch" "$work/bin/vakkenwerk-batch"
chmod 755 "$work/bin" "$work/bin/vakkenwerk-batch"
batch=$work/bin/vakkenwerk-batch

# A thousand boards of every kind, a line each, and lines that are no puzzle,
# readable by the user.
if [ -n "$puzzles" ]; then
    cp "$puzzles" "$work/in"
else
    cut -d, -f2 "$data/soak-slice.csv" | grep -v '^$' >"$work/in"
    printf '%s\n' 'no puzzle' '# a comment' '1 2 3' >>"$work/in"
    cut -d, -f2 "$data/qqwing.csv" | grep -v '^$' >>"$work/in"
fi
chmod 644 "$work/in"

# What one process gives: the results, and the total of its verdicts.
total() {
    sed -E 's/.*, ([0-9]+ )?//; s/:.*//' "$1" | sort | uniq -c
}
seconds() {
    python3 -c 'import time; print("%.1f" % time.time())'
}
started=$(seconds)
"$batch" --paste <"$work/in" >"$work/one" 2>/dev/null || true
one_took=$(python3 -c "print('%.1f' % ($(seconds) - $started))")
"$batch" --paste --verdict <"$work/in" >"$work/one-verdicts" 2>/dev/null || true
total "$work/one-verdicts" >"$work/one-total"

# The recipe, one job slot here and one over ssh, in blocks small enough that
# each slot runs several (on the test data).
block=${puzzles:+1M}
recipe() {
    parallel --will-cite --pipepart -a "$work/in" --block "${block:-5k}" --keep-order --bar \
        -S "1/:,1/$user@127.0.0.1" --ssh "$ssh" "$batch" --paste "$@" 2>"$work/recipe.err"
}
started=$(seconds)
recipe >"$work/ssh" || true
took=$(python3 -c "print('%.1f' % ($(seconds) - $started))")
recipe --verdict >"$work/ssh-verdicts" || true
total "$work/ssh-verdicts" >"$work/ssh-total"

# The login really ran the blocks it was given.
if ! grep -q "Accepted publickey for $user" "$work/sshd.log"; then
    echo "FAIL: no block went over ssh"
    cat "$work/sshd.log" "$work/recipe.err"
    exit 1
fi
if ! cmp "$work/one" "$work/ssh"; then
    echo "FAIL: the recipe's output over ssh differs from one process's"
    tail -5 "$work/recipe.err"
    exit 1
fi
if ! cmp "$work/one-total" "$work/ssh-total"; then
    echo "FAIL: the total over the blocks differs from one process's"
    diff "$work/one-total" "$work/ssh-total" || true
    exit 1
fi
logins=$(grep -c "Accepted publickey for $user" "$work/sshd.log")
echo "over ssh ($logins logins) and here: the same $(wc -l <"$work/one") lines as one process," \
    "in $took s (one process: $one_took s); the same total:"
cat "$work/ssh-total"
