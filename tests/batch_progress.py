#!/usr/bin/env python3
"""The batch companion's progress line on a real terminal (a pseudo-terminal
the test makes, 80 columns wide): one line redrawn in place at most four
times a second, within the terminal's width, saying the puzzles done, the
rate, the time so far and left (the input is a file) and the counts, cut to
a narrower terminal's width; cleared
before every message and before the summary, which start at the line's
beginning; the output the same as without it. --no-progress on the same
terminal says nothing of it, and --progress where standard error is a pipe
writes plain lines, never a carriage return or an escape.

    batch_progress.py BATCH TEST_DATA
"""

import fcntl
import os
import pty
import re
import struct
import subprocess
import sys
import tempfile
import termios
import time

FRAME = re.compile(r"^(\d+) done, (\d+)/s, (\d+:\d\d) so far(, (\d+:\d\d) left)?; "
                   r"(\d+) solved, (\d+) open, (\d+) no solution")
SUMMARY = re.compile(r"puzzles read: (\d+), run: (\d+), written: (\d+), not run: (\d+), "
                     r"filled completely: (\d+)")


def run_on_terminal(batch, arguments, puzzles, columns=80):
    """Runs BATCH with its standard error on a new pseudo-terminal; gives what
    the terminal received, the standard output and the seconds it took."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    # The terminal as it is for a program, bytes passed as they are written.
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    with open(puzzles, "rb") as given, tempfile.TemporaryFile() as out:
        started = time.monotonic()
        process = subprocess.Popen([batch] + arguments, stdin=given, stdout=out, stderr=slave)
        os.close(slave)
        said = b""
        while True:
            try:
                piece = os.read(master, 65536)
            except OSError:  # the terminal's other end closed: the program has ended
                break
            if not piece:
                break
            said += piece
        process.wait(timeout=600)
        took = time.monotonic() - started
        os.close(master)
        out.seek(0)
        return said.decode("utf-8"), out.read(), took


def main():
    batch, data = sys.argv[1], sys.argv[2]
    failures = []

    def check(condition, what):
        print(("ok: " if condition else "FAIL: ") + what)
        if not condition:
            failures.append(what)

    with open(os.path.join(data, "qqwing.csv"), encoding="utf-8") as csv:
        puzzles = [line.split(",")[1] for line in csv if re.match(r"^[^,]*,[0-9.]{81}", line)]
    work = tempfile.mkdtemp()
    path = os.path.join(work, "puzzles.txt")

    def write_puzzles(count):
        with open(path, "w", encoding="utf-8") as f:
            for i in range(count):
                f.write(puzzles[i % len(puzzles)] + "\n")
                if i == count // 2:
                    f.write("no puzzle\n")

    # Enough puzzles for the line to be redrawn a few times: 400 where a run
    # is slow (a sanitizer build), more where that takes under a second and a
    # half (a Release build on a fast machine).
    count = 400
    write_puzzles(count)
    said, out, took = run_on_terminal(batch, ["--verdict"], path)
    if took < 1.5:
        count = int(count * 2.0 / max(took, 0.05))
        write_puzzles(count)
        said, out, took = run_on_terminal(batch, ["--verdict"], path)
    frames = [piece[:-len("\x1b[K")] for piece in said.split("\r")
              if piece.endswith("\x1b[K") and FRAME.match(piece)]
    print("%d frames in %.1f s; the last: %r" % (len(frames), took, frames[-1] if frames else None))
    check(len(frames) >= 3, "the progress line is drawn, and redrawn")
    check(len(frames) <= took * 4 + 2, "at most four times a second (%d in %.1f s)" %
          (len(frames), took))
    check(all(len(frame) < 80 for frame in frames), "within the terminal's 80 columns")
    check(all(FRAME.match(frame).group(5) for frame in frames),
          "the time left is said, for input from a file")
    done = [int(FRAME.match(frame).group(1)) for frame in frames]
    check(done == sorted(done) and done[-1] <= count, "puzzles done only grow")
    counts = [FRAME.match(frame).groups() for frame in frames]
    check(all(int(c[0]) == int(c[5]) + int(c[6]) + int(c[7]) for c in counts),
          "solved, open and no solution add up to the puzzles done")
    # What is not a puzzle and the summary each begin a line of their own:
    # the progress line is cleared before them.
    for what, pattern in (("the message", "line %d: not a puzzle" % (count // 2 + 2)),
                          ("the summary", "puzzles read: ")):
        at = said.find(pattern)
        check(at > 0 and said[:at].endswith("\r\x1b[K"),
              "the line is cleared before %s (%r)" % (what, said[max(0, at - 30):at + 20]))
    summary = SUMMARY.search(said)
    check(summary and summary.group(1) == str(count),
          "the summary counts all %d puzzles" % count)
    check(said.endswith("KiB\r\n") or said.endswith("KiB\n"), "nothing follows the summary")

    with open(os.path.join(work, "few.txt"), "w", encoding="utf-8") as f:
        f.write("".join(puzzles[i % len(puzzles)] + "\n" for i in range(count)))
    narrow, _, _ = run_on_terminal(batch, ["--verdict"], os.path.join(work, "few.txt"), 30)
    cut = [piece[:-len("\x1b[K")] for piece in narrow.split("\r") if piece.endswith("\x1b[K")]
    check(cut and all(len(frame) < 30 for frame in cut) and any(len(frame) == 29 for frame in cut),
          "cut to a terminal of 30 columns (%r)" % (cut[-1] if cut else None))

    quiet, quiet_out, _ = run_on_terminal(batch, ["--verdict", "--no-progress"], path)
    check("\r" not in quiet.replace("\r\n", "\n") and "\x1b" not in quiet,
          "--no-progress: no progress on a terminal")
    check(quiet_out == out and out.count(b"\n") == count,
          "the output is the same with and without the progress line")

    with open(path, "rb") as given:
        piped = subprocess.run([batch, "--verdict", "--progress"], stdin=given,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    err = piped.stderr.decode("utf-8")
    check("\r" not in err and "\x1b" not in err,
          "--progress into a pipe: plain lines, no carriage return or escape")

    print("FAIL" if failures else "progress on a terminal: all well")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
