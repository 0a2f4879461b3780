#!/usr/bin/env python3
"""The batch companion on large inputs: peak memory and throughput.

    bench/batch_scale.py [--batch PATH] [--sizes 3000,30000,300000] [--jobs 1,2]
                         [--kinds puzzles,junk,long] [--qqwing] [--puzzles FILE]

For every size, kind of input and number of jobs, runs the batch companion once
and prints one row: the wall time, the CPU time of the whole run (the main
process and its workers), puzzles (or lines) a second, and the peak resident
memory, both summed over all the run's processes at one moment (sampled from
/proc twenty times a second) and of its largest process (the kernel's own
high-water mark, from wait4). The load average before each run is printed with
it: on a shared machine the times say little without it.

Kinds of input: "puzzles" repeats a set of qqwing puzzles (made once with
`qqwing --generate 3000 --one-line`, or the 48 of tests/data/qqwing.csv when
qqwing is missing) to the size; "junk" is as many lines that are no puzzle;
"long" is as many lines of 4,000 characters (longer than any puzzle). With
--qqwing, the CPU time a puzzle of `qqwing --solve` takes on the same puzzles,
the yardstick.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def tree_rss_kib(root):
    """The resident memory of `root` and all its descendants, in KiB."""
    children = {}
    rss = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            pid = int(entry)
            children.setdefault(int(fields[1]), []).append(pid)
            rss[pid] = int(fields[21]) * os.sysconf('SC_PAGE_SIZE') // 1024
        except (OSError, IndexError, ValueError):
            pass
    total, todo = 0, [root]
    while todo:
        pid = todo.pop()
        total += rss.get(pid, 0)
        todo.extend(children.get(pid, []))
    return total


def measure(command, stdin_path):
    """Runs `command` on the file; returns wall s, CPU s, peak tree KiB, peak largest KiB."""
    with open(stdin_path, 'rb') as source:
        start = time.monotonic()
        process = subprocess.Popen(command, stdin=source, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        peak = 0
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            peak = max(peak, tree_rss_kib(process.pid))
            time.sleep(0.05)
        wall = time.monotonic() - start
    # wait4's usage covers the process and the children it waited for.
    return wall, usage.ru_utime + usage.ru_stime, peak, usage.ru_maxrss, status


def puzzle_set(directory, use_qqwing):
    path = os.path.join(directory, 'set.txt')
    if use_qqwing:
        with open(path, 'wb') as f:
            subprocess.run(['qqwing', '--generate', '3000', '--one-line'], stdout=f, check=True)
    else:
        with open(os.path.join(HERE, '..', 'tests', 'data', 'qqwing.csv')) as f, \
                open(path, 'w') as out:
            for line in f:
                fields = line.strip().split(',')
                if len(fields) > 1 and len(fields[1]) == 81:
                    out.write(fields[1] + '\n')
    with open(path) as f:
        return [line for line in f if line.strip()]


def write_input(path, kind, size, puzzles):
    with open(path, 'w') as f:
        if kind == 'puzzles':
            for i in range(size):
                f.write(puzzles[i % len(puzzles)])
        elif kind == 'junk':
            for i in range(size):
                f.write(f'no puzzle here, line {i}\n')
        else:
            line = 'x' * 4000 + '\n'
            for _ in range(size):
                f.write(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--batch', default='build/release/tools/vakkenwerk-batch')
    parser.add_argument('--sizes', default='3000,30000,300000')
    parser.add_argument('--jobs', default='1,2')
    parser.add_argument('--kinds', default='puzzles,junk,long')
    parser.add_argument('--qqwing', action='store_true')
    parser.add_argument('--puzzles', help='a file of puzzle lines to repeat, in place of '
                        'qqwing\'s 3000 made afresh')
    args = parser.parse_args()
    os.environ.setdefault('QT_QPA_PLATFORM', 'offscreen')
    have_qqwing = subprocess.run(['sh', '-c', 'command -v qqwing'],
                                 stdout=subprocess.DEVNULL).returncode == 0
    with tempfile.TemporaryDirectory() as directory:
        if args.puzzles:
            with open(args.puzzles) as f:
                puzzles = [line for line in f if line.strip()]
        else:
            puzzles = puzzle_set(directory, have_qqwing)
        print(f'{"kind":8} {"lines":>8} {"jobs":>4} {"wall s":>8} {"CPU s":>8} '
              f'{"lines/s":>8} {"CPU ms/line":>11} {"peak all MiB":>12} {"peak one MiB":>12} '
              f'{"load":>5} status')
        for kind in args.kinds.split(','):
            for size in map(int, args.sizes.split(',')):
                path = os.path.join(directory, 'input.txt')
                write_input(path, kind, size, puzzles)
                for jobs in map(int, args.jobs.split(',')):
                    load = os.getloadavg()[0]
                    wall, cpu, peak, largest, status = measure(
                        [args.batch, '--jobs', str(jobs)], path)
                    print(f'{kind:8} {size:>8} {jobs:>4} {wall:>8.1f} {cpu:>8.1f} '
                          f'{size / wall:>8.0f} {cpu / size * 1000:>11.3f} '
                          f'{peak / 1024:>12.1f} {largest / 1024:>12.1f} {load:>5.2f} '
                          f'{os.waitstatus_to_exitcode(status)}', flush=True)
                os.unlink(path)
        if args.qqwing and have_qqwing:
            path = os.path.join(directory, 'input.txt')
            write_input(path, 'puzzles', 3000, puzzles)
            wall, cpu, _, _, _ = measure(['qqwing', '--solve', '--one-line'], path)
            print(f'qqwing --solve: {cpu / 3000 * 1000:.3f} ms CPU a puzzle over 3000 puzzles '
                  f'({wall:.1f} s wall)')


if __name__ == '__main__':
    sys.exit(main())
