#!/usr/bin/env python3
"""Soak of vakkenwerk: passes many boards through the real window with the
batch companion and checks what comes out.

Boards (one a line: kind, board, solution or '-'):
  valid-<difficulty>  a qqwing puzzle; no digit may differ from the solution,
                      and simple and easy ones must come out filled
  conflict            the same puzzle with one given changed to a digit that
                      clashes with its row, column or box
Every pair of givens that contradict each other must be reported, first among
a board's reports, as this script finds them itself.
  random              0 to 81 random givens, contradictions included
  pasted              a puzzle with one cell holding a non-digit text, as a
                      paste would leave it: the run must report it with the
                      specified message and give the inputs back

  soak.py make N FILE        write N boards (qqwing needed)
  soak.py run BATCH FILE     run them and check; exit non-zero on any fault
  soak.py memory BATCH FILE  peak memory after 1,000 and after 10,000 boards
"""

import random
import re
import subprocess
import sys

DIFFICULTIES = ["simple", "easy", "intermediate", "expert"]
PASTED = "aZx+!?/#"


def qqwing(count, difficulty):
    out = subprocess.run(
        ["qqwing", "--generate", str(count), "--difficulty", difficulty, "--csv", "--solution"],
        check=True, capture_output=True, text=True).stdout
    return [line.split(",")[:2] for line in out.splitlines()[1:] if line]


def conflicting(puzzle, rng):
    cells = list(puzzle)
    given = [i for i, c in enumerate(cells) if c != "."]
    i = rng.choice(given)
    r, c = divmod(i, 9)
    peers = [j for j in given if j != i and
             (j // 9 == r or j % 9 == c or (j // 27 == i // 27 and j % 9 // 3 == c // 3))]
    if not peers:
        return None
    cells[i] = cells[rng.choice(peers)]
    return "".join(cells)


def make(count, path):
    rng = random.Random(20261215)
    per_kind = max(1, count // 16)  # a quarter valid, a quarter conflicting
    rows = []
    for difficulty in DIFFICULTIES:
        for puzzle, solution in qqwing(per_kind, difficulty):
            rows.append((f"valid-{difficulty}", puzzle, solution))
            clash = conflicting(puzzle, rng)
            if clash:
                rows.append(("conflict", clash, "-"))
    valid = [r for r in rows if r[0].startswith("valid")]
    while len(rows) < count:
        if rng.random() < 0.5:
            n = rng.randint(0, 81)
            cells = ["."] * 81
            for i in rng.sample(range(81), n):
                cells[i] = str(rng.randint(1, 9))
            rows.append(("random", "".join(cells), "-"))
        else:
            _, puzzle, _ = rng.choice(valid)
            cells = list(puzzle)
            cells[rng.randrange(81)] = rng.choice(PASTED)
            rows.append(("pasted", "".join(cells), "-"))
    rng.shuffle(rows)
    with open(path, "w") as f:
        for row in rows[:count]:
            f.write(",".join(row) + "\n")


def read_boards(path, limit=None):
    boards = [line.rstrip("\n").split(",") for line in open(path) if line.strip()]
    return boards[:limit] if limit else boards


def contradictions(board):
    """The pairs of cells of a board that hold the same digit in one group, as
    the batch companion names them: "r1c1 and r1c2 both hold 7 in row 1"."""
    found = []
    for i in range(81):
        for j in range(i + 1, 81):
            if board[i] not in "123456789" or board[i] != board[j]:
                continue
            (r1, c1), (r2, c2) = divmod(i, 9), divmod(j, 9)
            groups = []
            if r1 == r2:
                groups.append(f"row {r1 + 1}")
            if c1 == c2:
                groups.append(f"column {c1 + 1}")
            if (r1 // 3, c1 // 3) == (r2 // 3, c2 // 3):
                groups.append(f"box {r1 // 3 * 3 + c1 // 3 + 1}")
            if groups:
                found.append(f"r{r1 + 1}c{c1 + 1} and r{r2 + 1}c{c2 + 1} both hold "
                             f"{board[i]} in {' and '.join(groups)}")
    return found


def dead_end(cells, candidates):
    """Whether a board after a run is a dead end: an open cell without a
    candidate, or a digit missing from a row, column or box with no open cell
    of it left that has the digit as a candidate."""
    def has(i, d):
        return candidates[(i // 9 * 3 + (d - 1) // 3) * 27 + i % 9 * 3 + (d - 1) % 3] == "1"
    if any(cells[i] == "." and not any(has(i, d) for d in range(1, 10)) for i in range(81)):
        return True
    groups = [[r * 9 + c for c in range(9)] for r in range(9)]
    groups += [[r * 9 + c for r in range(9)] for c in range(9)]
    groups += [[(b // 3 * 3 + k // 3) * 9 + b % 3 * 3 + k % 3 for k in range(9)] for b in range(9)]
    return any(not any(cells[i] == str(d) or (cells[i] == "." and has(i, d)) for i in group)
               for group in groups for d in range(1, 10))


def run_batch(batch, boards):
    text = "".join(board + "\n" for _, board, _ in boards)
    done = subprocess.run([batch, "--paste"], input=text, capture_output=True, text=True,
                          timeout=3600)
    return done.returncode, done.stdout.splitlines(), done.stderr.splitlines()


def run(batch, path, limit=None):
    boards = read_boards(path, limit)
    code, out, err = run_batch(batch, boards)
    faults = []
    if len(out) != len(boards):
        faults.append(f"{len(out)} result lines for {len(boards)} boards")
    reports = {}
    for line in err:
        m = re.match(r"line (\d+): (.*)", line)
        if m:
            reports.setdefault(int(m.group(1)), []).append(m.group(2))
    wrong = complete_simple = simple = 0
    for number, ((kind, board, solution), result) in enumerate(zip(boards, out), start=1):
        cells = result.split(" ")[0]
        said = reports.get(number, [])
        clashes = contradictions(board)
        if said[:len(clashes)] != clashes:
            faults.append(f"line {number}: expected {clashes!r} first, got {said!r}")
        said = said[len(clashes):]
        if kind == "conflict" and not clashes:
            faults.append(f"line {number}: a conflict board without a contradiction")
        if kind == "pasted":
            text = next(c for c in board if c not in "123456789.")
            expected = f"report: '{text}' is not a valid integer value."
            if said != [expected]:
                faults.append(f"line {number}: expected [{expected!r}], got {said!r}")
        elif said:
            faults.append(f"line {number} ({kind}): unexpected {said!r}")
        if kind.startswith("valid"):
            bad = sum(1 for a, b in zip(cells, solution) if a != "." and a != b)
            wrong += bad
            if bad:
                faults.append(f"line {number}: {bad} digits differ from the solution")
            if kind in ("valid-simple", "valid-easy"):
                simple += 1
                if "." in cells:
                    faults.append(f"line {number}: {kind} puzzle not filled")
                else:
                    complete_simple += 1
    # Status 1 for contradicting givens and for a run that comes to a dead end
    # (a pasted text stops its run, which is then not judged).
    expected_code = 1 if any(
        contradictions(board) or (kind != "pasted" and dead_end(*result.split(" ")[:3:2]))
        for (kind, board, _), result in zip(boards, out)) else 0
    if code != expected_code:
        faults.append(f"batch exited with {code}, not {expected_code}")
    summary = next((l for l in err if l.startswith("puzzles read")), "")
    print(f"boards: {len(boards)}, wrong digits: {wrong}, "
          f"simple/easy filled: {complete_simple} of {simple}, reports checked: "
          f"{sum(1 for b in boards if b[0] == 'pasted')}")
    print(summary)
    for fault in faults[:20]:
        print("FAULT", fault)
    return 1 if faults else 0


def peak_kib(batch, boards):
    _, _, err = run_batch(batch, boards)
    line = next(l for l in err if l.startswith("puzzles read"))
    return int(re.search(r"peak memory: (\d+) KiB", line).group(1))


def memory(batch, path):
    boards = read_boards(path)
    small, large = peak_kib(batch, boards[:1000]), peak_kib(batch, boards[:10000])
    growth = (large - small) / small * 100
    print(f"peak memory after 1,000 boards: {small} KiB, after {min(10000, len(boards))}: "
          f"{large} KiB ({growth:+.1f} %)")
    return 0 if growth <= 5 else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(int(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "run":
        sys.exit(run(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "memory":
        sys.exit(memory(sys.argv[2], sys.argv[3]))
    else:
        print(__doc__)
        sys.exit(2)
