#!/usr/bin/env python3
"""The candidates and done flags on the accessibility bus, on a virtual X
display.

Starts the program with the worked example on its command line, under Xvfb,
a D-Bus session bus and the accessibility bus (at-spi2-core), with Qt's
accessibility switched on. Through AT-SPI it reads every check box: there
must be 810, with the names a screen reader says ("klaar, rij r, kolom c" for
the 81 done flags, "cijfer d, rij r, kolom c" for the 729 candidates), each
once, and disabled. At start every candidate is checked and every
done flag clear; after "starten", pressed through AT-SPI, every done flag is
checked and of each cell's candidates only its digit of the solution.

Exits 77 (skipped) when a tool it needs is missing.
"""

import os
import subprocess
import sys
import time

from accessibility import Session, client_python, missing_tools
from onscreen import WORKED_EXAMPLE, check, find_application, scenario_main

EXAMPLE = WORKED_EXAMPLE["puzzle"]
SOLVED = WORKED_EXAMPLE["solution"]

# --- The accessibility client, run in a process of its own on the buses ---

def client(arguments):
    import pyatspi

    def application():
        return find_application(pyatspi)

    def walk(node, boxes, buttons):
        role = node.getRole()
        if role == pyatspi.ROLE_CHECK_BOX:
            states = node.getState()
            boxes.append("%s|%d|%d" % (node.name, states.contains(pyatspi.STATE_CHECKED),
                                         states.contains(pyatspi.STATE_ENABLED)))
            return
        if role == pyatspi.ROLE_PUSH_BUTTON:
            buttons[node.name] = node
            return
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                walk(child, boxes, buttons)

    boxes = []
    buttons = {}
    walk(application(), boxes, buttons)
    if arguments[0] == "flags":
        print("\n".join(boxes), flush=True)
    elif arguments[0] == "press":
        action = buttons[arguments[1]].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    else:
        raise RuntimeError("unknown request " + arguments[0])
    return 0


# --- The scenario ---

def ask(session, *request):
    result = subprocess.run([client_python(), os.path.abspath(__file__), "--client", *request],
                            env=session.env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError("accessibility client %s: %s" % (request, result.stderr))
    return result.stdout.strip()


def flags(session):
    """Name -> (checked, enabled) of every check box on the bus, and how many
    there were."""
    lines = ask(session, "flags").splitlines()
    found = {}
    for line in lines:
        name, checked, enabled = line.rsplit("|", 2)
        found[name] = (checked == "1", enabled == "1")
    return found, len(lines)


def expected(solved):
    """Name -> checked of every check box, at start or solved."""
    states = {}
    for n in range(81):
        place = "rij %d, kolom %d" % (n // 9 + 1, n % 9 + 1)
        states["klaar, " + place] = solved
        for digit in range(1, 10):
            states["cijfer %d, %s" % (digit, place)] = not solved or SOLVED[n] == str(digit)
    return states


def compare(found, count, solved, when):
    check(count == 810 and len(found) == 810,
          "%s: 810 check boxes with 810 names on the bus (%d, %d names)"
          % (when, count, len(found)))
    want = expected(solved)
    check(set(found) == set(want), "%s: the names a screen reader says" % when)
    wrong = sorted(name for name in want if name in found and found[name][0] != want[name])
    check(not wrong, "%s: every check box in its state (%d wrong, e.g. %s)"
          % (when, len(wrong), wrong[:3]))
    # Qt 6.4's bridge to AT-SPI passes "checkable" on for no control.
    check(not any(enabled for _, enabled in found.values()),
          "%s: every check box disabled" % when)


def scenario(session, program):
    env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([program, EXAMPLE], env=env)
    session.processes.append(window)
    found, count = flags(session)
    compare(found, count, False, "at start")
    ask(session, "press", "starten")
    # The run is over once the states are the solved board's (or it never
    # ends well).
    want = expected(True)
    deadline = time.monotonic() + 60
    while True:
        found, count = flags(session)
        if all(found.get(name, (None,))[0] == checked for name, checked in want.items()) or \
                time.monotonic() > deadline:
            break
        time.sleep(0.2)
    compare(found, count, True, "after the run")
    ask(session, "press", "Stoppen")
    try:
        window.wait(timeout=30)
    except subprocess.TimeoutExpired:
        pass
    check(window.poll() == 0, "Stoppen ends the program")


def main():
    return scenario_main(__doc__, "the check boxes on the accessibility bus", missing_tools, client,
                         lambda session, arguments: scenario(session, arguments.program),
                         Session, sanitize=True)


if __name__ == "__main__":
    sys.exit(main())
