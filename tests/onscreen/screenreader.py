#!/usr/bin/env python3
"""A run heard through a real screen reader (Orca) on a virtual X display.

Starts Xvfb, a D-Bus session bus and openbox, then the program with a puzzle
that singles settle, and only then the accessibility bus (at-spi2-core) and
Orca, without speech or braille, writing what it would say to a debug file:
the program turns its accessibility on after start-up, when the screen reader
asks for it, and must then be found on the bus with its names.

A client on the bus that keeps the states it reads (at-spi2's own cache, in a
process that runs its main loop, as a screen reader does) finds the 810 check
boxes, reads those of the first row before the run, as a user reviewing them
would, and counts the events that come from check boxes from the run's start
until nothing has come for a few seconds after its end. "starten" is pressed
through the bus; then:

- Orca says how many cells the run filled within 5 seconds of the run's end
  (by the time stamps of its "SPEECH OUTPUT" lines);
- no event comes from check boxes while the run holds the window, and in all
  that time at most one for each check box the run changed (those no client
  has read or been told of send none; the figure printed is the count the
  screen reader gets per run: Orca itself reads the states of the check boxes
  in view, so they are sent too);
- the caching client's states of the check boxes it read, and a fresh read of
  all 810, are the program's (a cleared candidate reads clear);
- "opnieuw" is heard too.

Prints the figures it measures. Exits 77 (skipped) when a tool it needs is
missing.
"""

import argparse
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from accessibility import Session, client_python, launcher
from onscreen import (WORKED_EXAMPLE, check, failures, find_application, missing_tools_status,
                      sanitize_gui_processes, start_xvfb, verdict)

EXAMPLE = WORKED_EXAMPLE["puzzle"]
EXAMPLE_SOLVED = WORKED_EXAMPLE["solution"]
FILLED_BY_RUN = EXAMPLE.count(".")

# --- Clients on the accessibility bus, each in a process of its own ---

def walk(pyatspi, node, found):
    """Every object under `node`, with its role, in the tree's order."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        found.append((child, child.getRole()))
        if child.getRole() != pyatspi.ROLE_CHECK_BOX:
            walk(pyatspi, child, found)
    return found


def check_boxes(pyatspi, objects):
    return {node.name: node for node, role in objects if role == pyatspi.ROLE_CHECK_BOX}


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


READ_ROW = ", rij 1, kolom "


def listen():
    """The caching client: finds every check box and reads those of the first
    row inside its main loop (so at-spi2 keeps their states), then counts
    events until told "report"."""
    import pyatspi
    from gi.repository import GLib

    app = find_application(pyatspi, timeout=90)
    roles = {}
    boxes = {}
    seen = []

    def on_event(event):
        role = roles.get(event.source)
        kind = "check box" if role == pyatspi.ROLE_CHECK_BOX else "other"
        if event.type.startswith("object:state-changed:showing") and event.detail1:
            try:
                if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                    kind = "announcement " + event.source.name
            except Exception:
                pass
        seen.append((now(), kind, event.type))
    def prepare():
        objects = walk(pyatspi, app, [])
        for node, role in objects:
            roles[node] = role
        found = check_boxes(pyatspi, objects)
        boxes.update({name: box for name, box in found.items() if READ_ROW in name})
        for box in boxes.values():
            box.getState()  # read once, inside the main loop: kept
        print("ready %d %d" % (len(found), len(boxes)), flush=True)
        return False

    def command(source, condition):
        line = sys.stdin.readline().strip()
        if line == "report":
            cached = {name: box.getState().contains(pyatspi.STATE_CHECKED)
                      for name, box in boxes.items()}
            print(json.dumps({"seen": seen, "cached": cached}), flush=True)
            seen.clear()
            return True
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:")
    GLib.idle_add(prepare)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    pyatspi.Registry.start()
    return 0


def ask(arguments):
    """One request, read afresh (no main loop: nothing is kept)."""
    import pyatspi

    objects = walk(pyatspi, find_application(pyatspi, timeout=90), [])
    named = {node.name: node for node, role in objects}
    request = arguments[0]
    if request == "press":
        action = named[arguments[1]].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    elif request == "states":
        print(json.dumps({name: box.getState().contains(pyatspi.STATE_CHECKED)
                          for name, box in check_boxes(pyatspi, objects).items()}))
    elif request == "cells":
        # The cells in the tree's order, with their names and texts.
        cells = [(node.name, node.queryText().getText(0, -1)) for node, role in objects
                 if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
        print(json.dumps(cells))
    else:
        raise RuntimeError("unknown request " + request)
    return 0


# --- What the program's state says the check boxes should be ---

def expected_states(grid):
    """Check box name -> checked, for a grid that the run leaves with every
    cell done: a filled cell keeps only its digit's candidate."""
    states = {}
    for n, text in enumerate(grid):
        row, column = n // 9 + 1, n % 9 + 1
        place = "rij %d, kolom %d" % (row, column)
        states["klaar, " + place] = text != "."
        for digit in range(1, 10):
            states["cijfer %d, %s" % (digit, place)] = text == "." or text == str(digit)
    return states


def spoken(debug_file):
    """Orca's SPEECH OUTPUT lines: (time stamp, text)."""
    lines = []
    with open(debug_file, errors="replace") as log:
        for line in log:
            if " - SPEECH OUTPUT: " in line:
                stamp, text = line.split(" - SPEECH OUTPUT: ", 1)
                lines.append((stamp.strip(), text.strip()))
    return lines


def seconds(stamp):
    hours, minutes, rest = stamp.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def first_after(lines, start, needle):
    for stamp, text in lines:
        if seconds(stamp) >= seconds(start) - 0.5 and needle in text:
            return stamp, text
    return None


# --- The scenario ---

class ScreenReaderSession(Session):
    """Xvfb, a session bus and openbox; the accessibility bus and Orca only
    when asked, after the program has started."""

    def __init__(self):
        self.processes = []
        server, name = start_xvfb()
        self.processes.append(server)
        self.env = dict(os.environ, DISPLAY=name, LANG="C.UTF-8")
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS",
                         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            self.env.pop(variable, None)
        read, write = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    "--print-address=%d" % write], pass_fds=(write,), env=self.env)
        os.close(write)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line(read, "dbus-daemon")
        self.start(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def start_accessibility(self):
        self.start([launcher(), "--launch-immediately"], env=self.env,
                   stderr=subprocess.DEVNULL)

    def client(self, *request, **options):
        return subprocess.Popen([client_python(), os.path.abspath(__file__), "--client",
                                 *request], env=self.env, text=True, **options)

    def ask(self, *request, timeout=120):
        result = subprocess.run([client_python(), os.path.abspath(__file__), "--client",
                                 *request], env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError("accessibility client %s: %s" % (request, result.stderr))
        return result.stdout.strip()

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "200", *keys], env=self.env, check=True,
                       timeout=60)


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def scenario(session, program, workdir):
    # The program first, without accessibility: nothing on the display asks
    # for it yet.
    session.start([program, EXAMPLE], env=session.env)
    time.sleep(2)
    session.start_accessibility()
    debug_file = os.path.join(workdir, "orca-debug.out")
    orca = session.start(["orca", "-d", "speech", "-d", "braille", "-u",
                          os.path.join(workdir, "orca"), "--debug-file=" + debug_file, "-r"],
                         env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    cells = json.loads(session.ask("cells"))
    check([name for name, text in cells] ==
          ["rij %d, kolom %d" % (n // 9 + 1, n % 9 + 1) for n in range(81)],
          "accessibility turned on after start-up: the 81 cells are on the bus by name, "
          "in reading order")
    check("".join(text or "." for name, text in cells) == EXAMPLE,
          "the puzzle is in the cells")

    listener = session.client("listen", stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    ready = listener.stdout.readline().split()
    check(ready[:1] == ["ready"] and ready[1:] == ["810", "90"],
          "the caching client has found the 810 check boxes and read the first row's 90 (%s)" %
          " ".join(ready))
    time.sleep(2)

    def report():
        listener.stdin.write("report\n")
        listener.stdin.flush()
        return json.loads(listener.stdout.readline())

    report()  # what came before the run
    pressed = now()
    started = time.monotonic()
    session.ask("press", "starten")
    # The run, and what is sent on after it, at its pace: until nothing more
    # comes for a while.
    seen = []
    quiet = 0
    deadline = time.monotonic() + 120
    while quiet < 3 and time.monotonic() < deadline:
        time.sleep(1)
        latest = report()
        seen += latest["seen"]
        quiet = 0 if latest["seen"] else quiet + 1
    counted = time.monotonic() - started
    cached = latest["cached"]
    announced = [stamp for stamp, kind, event in seen if kind.startswith("announcement")]
    end = announced[0] if announced else None
    during = [entry for entry in seen if end is None or seconds(entry[0]) <= seconds(end)]
    after = seen[len(during):]
    boxes_during = sum(1 for stamp, kind, event in during if kind == "check box")
    boxes_after = sum(1 for stamp, kind, event in after if kind == "check box")
    print("figures: pressed %s, announced %s, last event %s; load average %s" %
          (pressed, end, seen[-1][0] if seen else None, load()))
    print("figures: %d events up to the announcement (%d from check boxes), %d after it "
          "(%d from check boxes); counted for %.1f s from the press" %
          (len(during), boxes_during, len(after), boxes_after, counted))
    kinds = {}
    for stamp, kind, event in seen:
        key = ("announcement" if kind.startswith("announcement") else kind) + " " + event
        kinds[key] = kinds.get(key, 0) + 1
    print("figures: " + json.dumps(kinds, sort_keys=True))
    check(end is not None, "the run is announced on the bus")
    end = end or (seen[-1][0] if seen else pressed)

    fresh = json.loads(session.ask("states"))
    expected = expected_states(EXAMPLE_SOLVED)
    check(fresh == expected, "a fresh read of the check boxes gives the program's states")
    read = {name: expected[name] for name in expected if READ_ROW in name}
    check(cached == read,
          "the caching client's %d check boxes are the program's states (%d differ)" %
          (len(cached), sum(1 for name in read if cached.get(name) != read[name])))
    check(fresh["cijfer 1, rij 1, kolom 3"] is False,
          "a cleared candidate reads clear (cijfer 1, rij 1, kolom 3)")
    changed = 81 * 9  # in every cell the done flag set and eight candidates cleared
    print("figures: %d events from check boxes in the %.1f s from the press until 3 s "
          "without events; the run changed %d check boxes" %
          (boxes_during + boxes_after, counted, changed))
    check(boxes_during == 0, "no events from check boxes while the run holds the window")
    check(boxes_during + boxes_after <= changed,
          "at most one event for each check box the run changed (%d of %d)" %
          (boxes_during + boxes_after, changed))

    session.ask("press", "opnieuw")
    time.sleep(3)
    cleared = [kind for stamp, kind, event in report()["seen"] if kind.startswith("announcement")]
    # Push out what Orca has written, then let it end.
    session.keys("shift", "shift", "shift")
    time.sleep(2)
    orca.send_signal(signal.SIGTERM)
    try:
        orca.wait(timeout=20)
    except subprocess.TimeoutExpired:
        orca.kill()
    listener.stdin.close()
    listener.wait(timeout=30)

    lines = spoken(debug_file)
    heard = first_after(lines, end, "%d vakken ingevuld" % FILLED_BY_RUN)
    after = [line for line in lines if seconds(line[0]) >= seconds(end)]
    print("figures: Orca said after the run: %s" % json.dumps(after[:6]))
    if heard:
        delay = seconds(heard[0]) - seconds(end)
        print("figures: run end to Orca's speech: %.2f s" % delay)
    check(heard is not None and seconds(heard[0]) - seconds(end) <= 5,
          "Orca says \"%d vakken ingevuld, puzzel opgelost\" within 5 s of the run's end" %
          FILLED_BY_RUN)
    check(bool(cleared) and first_after(lines, pressed, "leeggemaakt") is not None,
          "Orca hears that opnieuw cleared the grid")


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "openbox", "orca", "xdotool")
               if not shutil.which(tool)]
    if not launcher():
        missing.append("at-spi-bus-launcher")
    if not client_python():
        missing.append("pyatspi")
    return missing


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--client":
        return listen() if sys.argv[2] == "listen" else ask(sys.argv[2:])
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--keep", help="a folder to keep Orca's debug file in")
    arguments = parser.parse_args()

    status = missing_tools_status("the screen-reader scenario", missing_tools())
    if status is not None:
        return status
    sanitize_gui_processes()
    session = ScreenReaderSession()
    try:
        if arguments.keep:
            os.makedirs(arguments.keep, exist_ok=True)
            scenario(session, arguments.program, arguments.keep)
        else:
            with tempfile.TemporaryDirectory() as workdir:
                scenario(session, arguments.program, workdir)
    finally:
        session.close()
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
