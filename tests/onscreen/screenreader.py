#!/usr/bin/env python3
"""A run heard through a real screen reader (Orca) on a virtual X display.

Starts Xvfb, a D-Bus session bus and openbox, then the program with a puzzle
that singles settle only in part, and only then the accessibility bus
(at-spi2-core) and Orca: the program turns its accessibility on after
start-up, when the screen reader asks for it, and must then be found on the
bus with its names. Orca runs with speech on but no speech server, so that
everything it says, whatever the path, is written to its debug file; it runs
in a process namespace of its own, where it sees no other Orca (an Orca sees
others of the same user and refuses to start, or with --replace kills them):
the screen reader of a user running the tests is never touched. Where no such
namespace can be made and another Orca runs, the scenario is skipped.

A client on the bus that keeps the states it reads (at-spi2's own cache, in a
process that runs its main loop, as a screen reader does) reads all 810 check
boxes and the cells' descriptions before the run, and notes when each event
comes. "starten" is pressed with the keyboard (Shift+Tab from the first cell,
then Space); then:

- Orca says how many cells the run filled, and the caching client, when the
  notification reaches it, already has every check box's state and every
  cell's description as the program has them (and as an oracle of its own
  gives them);
- no event comes from check boxes while the run holds the window, at most one
  for each check box the run changed afterwards, and Orca's queue never grows
  to what it calls a deluge;
- no event says that a control has the focus after the press (the window
  itself takes it), Orca does not speak "starten" after the run, and its
  Where Am I names the window, not a control;
- Tab goes to the first cell, and Orca speaks its candidates;
- "opnieuw" is heard too, at once;
- the program started anew with a puzzle that has no solution: a run is
  heard with "geen oplossing".

Everything waits for what it needs (a line of Orca's, an event, a state), with
generous deadlines, rather than for fixed times. Prints the figures it
measures. Exits 77 (skipped) when a tool it needs is missing.
"""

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
from onscreen import (SKIPPED, check, find_application, scenario_main, start_xvfb,
                      wait_for_window_manager)

# Needs more than singles (qqwing, "expert"): the run fills 15 cells and
# leaves 39 open, each with its candidates.
PUZZLE = ("....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17......5.....6.1..235.9...7")
# No solution: the run leaves a cell with no candidate (row 2, column 7).
NO_SOLUTION = "531070000600195000098000060800060003400803001700020006060000280000419005000080079"


class Skip(Exception):
    """The scenario cannot run here; the message says why."""


# --- An oracle of its own: singles until nothing changes ---

def units():
    rows = [[9 * r + c for c in range(9)] for r in range(9)]
    columns = [[9 * r + c for r in range(9)] for c in range(9)]
    boxes = [[9 * (3 * (b // 3) + i // 3) + 3 * (b % 3) + i % 3 for i in range(9)]
             for b in range(9)]
    return rows + columns + boxes


def settled(puzzle):
    """The grid singles leave, and the candidates of its open cells."""
    grid = list(puzzle)
    groups = units()
    peers = [set(i for group in groups if n in group for i in group) - {n} for n in range(81)]

    def candidates():
        return {n: set("123456789") - {grid[p] for p in peers[n]}
                for n in range(81) if grid[n] == "."}

    while True:
        open_cells = candidates()
        single = next(((n, c) for n, c in open_cells.items() if len(c) == 1), None)
        if single is None:
            for group in groups:
                for digit in "123456789":
                    places = [n for n in group if digit in open_cells.get(n, ())]
                    if len(places) == 1 and digit not in (grid[n] for n in group):
                        single = (places[0], {digit})
                        break
                if single:
                    break
        if single is None:
            return "".join(grid), open_cells
        grid[single[0]] = single[1].pop()


def expected_states(grid, open_cells):
    """Check box name -> checked."""
    states = {}
    for n, text in enumerate(grid):
        place = "rij %d, kolom %d" % (n // 9 + 1, n % 9 + 1)
        states["klaar, " + place] = text != "."
        for digit in "123456789":
            states["cijfer %s, %s" % (digit, place)] = \
                text == digit if text != "." else digit in open_cells[n]
    return states


def expected_descriptions(grid, open_cells):
    """Cell name -> description."""
    descriptions = {}
    for n, text in enumerate(grid):
        digits = sorted(open_cells.get(n, ()))
        descriptions["rij %d, kolom %d" % (n // 9 + 1, n % 9 + 1)] = (
            "" if text != "." else
            "geen kandidaten" if not digits else
            ("kandidaat " if len(digits) == 1 else "kandidaten ") + ", ".join(digits))
    return descriptions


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


def now():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def seconds(stamp):
    hours, minutes, rest = stamp.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def listen():
    """The caching client: reads every check box and cell inside its main loop
    (so at-spi2 keeps what it read), then notes every event; when a
    notification comes, what it keeps then. Reports when told "report"."""
    import pyatspi
    from gi.repository import GLib

    app = find_application(pyatspi, timeout=120)
    kinds = {}
    boxes = {}
    cells = {}
    seen = []
    kept = []

    def keeps():
        return {"states": {name: box.getState().contains(pyatspi.STATE_CHECKED)
                           for name, box in boxes.items()},
                "descriptions": {name: cell.description for name, cell in cells.items()}}

    def on_event(event):
        kind = kinds.get(event.source, "other")
        try:
            if event.type.startswith("object:state-changed:showing") and event.detail1 and \
                    event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                kind = "notification " + event.source.name
                kept.append(keeps())
            name = event.source.name
        except Exception:
            name = "?"
        seen.append((now(), kind, event.type, event.detail1, name))

    def prepare():
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            if window is not None and window.name == "Vakkenwerk":
                kinds[window] = "window"
        for node, role in walk(pyatspi, app, []):
            if role == pyatspi.ROLE_CHECK_BOX:
                kinds[node] = "check box"
                boxes[node.name] = node
                node.getState()  # read inside the main loop: kept
            elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                kinds[node] = "cell"
                cells[node.name] = node
                node.description  # kept too
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                kinds[node] = "button"
        print("ready %d %d" % (len(boxes), len(cells)), flush=True)
        return False

    def command(source, condition):
        line = sys.stdin.readline().strip()
        if line == "report":
            print(json.dumps({"seen": seen, "kept": kept}), flush=True)
            seen.clear()
            kept.clear()
            return True
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:", "focus:")
    GLib.idle_add(prepare)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    pyatspi.Registry.start()
    return 0


def ask(arguments):
    """One request, read afresh (no main loop: nothing is kept)."""
    import pyatspi

    objects = walk(pyatspi, find_application(pyatspi, timeout=120), [])
    named = {node.name: node for node, role in objects}
    request = arguments[0]
    if request == "press":
        action = named[arguments[1]].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    elif request == "now":
        # The check boxes' states, and the cells in the tree's order with
        # their texts and descriptions.
        print(json.dumps({
            "states": {node.name: node.getState().contains(pyatspi.STATE_CHECKED)
                       for node, role in objects if role == pyatspi.ROLE_CHECK_BOX},
            "cells": [(node.name, node.queryText().getText(0, -1), node.description)
                      for node, role in objects
                      if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]}))
    else:
        raise RuntimeError("unknown request " + request)
    return 0


def client(arguments):
    return listen() if arguments[0] == "listen" else ask(arguments)


# --- Orca ---

def own_namespace():
    """The command prefix that starts a process in a user and process
    namespace of its own, or None where the system does not allow it."""
    prefix = ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc",
              "--kill-child=SIGTERM"]
    if not shutil.which("unshare"):
        return None
    probe = subprocess.run(prefix + ["true"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    return prefix if probe.returncode == 0 else None


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True)
    return found.stdout.split()


# Orca's settings for the scenario, run as its customizations: speech on
# with no speech server, braille off, and what it says written, line by line
# with the time, to a file: every path of its speech goes through its
# "speech" log (what its debug output keeps of speech, without the rest of the
# debug output, which slows it down several times). The size of its event
# queue is written too, each time it is larger than ever before, and every
# time it is a deluge (more than 100 events waiting: Orca then drops events
# of several kinds, a notification among them).
CUSTOMIZATIONS = """
import logging
import time

import orca.event_manager
import orca.settings

orca.settings.enableSpeech = True
orca.settings.speechServerFactory = ""
orca.settings.enableBraille = False

_out = open(%r, "a", buffering=1)


def _write(text):
    now = time.time()
    _out.write("%%s.%%06d - %%s\\n" %% (time.strftime("%%H:%%M:%%S", time.localtime(now)),
                                     int(now %% 1 * 1000000), text))


class _Speech(logging.Handler):
    def emit(self, record):
        _write(record.getMessage())


logging.getLogger("speech").addHandler(_Speech())

_largest = [0]
_add = orca.event_manager.EventManager._addToQueue


def _addToQueue(self, event, asyncMode):
    _add(self, event, asyncMode)
    size = self._eventQueue.qsize()
    if size > _largest[0]:
        _largest[0] = size
        _write("EVENT QUEUE: %%d" %% size)
    if size > 100:
        _write("DELUGE! Queue size is %%d" %% size)


orca.event_manager.EventManager._addToQueue = _addToQueue
"""


class Orca:
    """Orca with speech on and no speech server, writing all it says to a
    file, in a namespace of its own where it can be made."""

    def __init__(self, session, workdir):
        prefix = own_namespace()
        if prefix is None and other_orcas():
            raise Skip("another Orca runs for this user, and no process namespace can be "
                       "made to start one beside it")
        prefs = os.path.join(workdir, "orca")
        os.makedirs(prefs, exist_ok=True)
        self.debug_file = os.path.join(workdir, "orca-speech.out")
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(CUSTOMIZATIONS % self.debug_file)
        self.process = session.start((prefix or []) + ["orca", "-u", prefs], env=session.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def lines(self):
        try:
            with open(self.debug_file, errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def spoken(self, since=0):
        """(time stamp, text) of what it said, from line `since` on."""
        said = []
        for line in self.lines()[since:]:
            if " - SPEECH OUTPUT: " in line:
                stamp, text = line.split(" - SPEECH OUTPUT: ", 1)
                said.append((stamp.strip(), text.strip().strip("'")))
        return said

    def mark(self):
        return len(self.lines())

    def wait_to_say(self, needle, since=0, timeout=120):
        """The first (time stamp, text) said from line `since` on that holds
        `needle`, once said; None if not within `timeout`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for stamp, text in self.spoken(since):
                if needle in text:
                    return stamp, text
            if self.process.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def stop(self):
        # Only this Orca, by its own process (and the namespace's end).
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --- The scenario ---

class ScreenReaderSession(Session):
    """Xvfb, a session bus and openbox; the accessibility bus only when asked,
    after the program has started."""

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
        wait_for_window_manager(self.env)

    def start_accessibility(self):
        self.start([launcher(), "--launch-immediately"], env=self.env,
                   stderr=subprocess.DEVNULL)

    def client(self, *request, **options):
        return subprocess.Popen([client_python(), os.path.abspath(__file__), "--client",
                                 *request], env=self.env, text=True, **options)

    def ask(self, *request, timeout=180):
        result = subprocess.run([client_python(), os.path.abspath(__file__), "--client",
                                 *request], env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError("accessibility client %s: %s" % (request, result.stderr))
        return result.stdout.strip()

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "150", *keys], env=self.env, check=True,
                       timeout=60)


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


class Listener:
    def __init__(self, session):
        self.process = session.client("listen", stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.ready = self.process.stdout.readline().split()

    def report(self):
        self.process.stdin.write("report\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def until(self, condition, timeout=120):
        """What it saw, until `condition(seen)` holds or time is up."""
        seen, kept = [], []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            latest = self.report()
            seen += latest["seen"]
            kept += latest["kept"]
            if condition(seen):
                break
            time.sleep(0.2)
        return seen, kept

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def notified(seen, text=None):
    return [entry for entry in seen if entry[1].startswith("notification") and
            (text is None or text in entry[1])]


def scenario(session, arguments):
    if arguments.keep:
        os.makedirs(arguments.keep, exist_ok=True)
        run(session, arguments.program, arguments.keep)
    else:
        with tempfile.TemporaryDirectory() as workdir:
            run(session, arguments.program, workdir)


def run(session, program, workdir):
    grid, open_cells = settled(PUZZLE)
    filled = sum(1 for a, b in zip(PUZZLE, grid) if a != b)
    states = expected_states(grid, open_cells)
    descriptions = expected_descriptions(grid, open_cells)

    # The program first, without accessibility: nothing on the display asks
    # for it yet. Its window gets the keyboard (it may map before openbox
    # manages it, and then has no focus), the focus in the first cell.
    first = start_program(session, program, PUZZLE)
    session.start_accessibility()
    orca = Orca(session, workdir)
    try:
        check(orca.wait_to_say("Screen reader on") is not None, "Orca starts and speaks")
        heard(session, orca, grid, filled, states, descriptions)
        # Only the program this scenario started, by its process.
        first.terminate()
        first.wait(timeout=30)
        no_solution_heard(session, orca, program)
    finally:
        orca.stop()


def start_program(session, program, puzzle):
    """The program with `puzzle`, its window focused (it may map before
    openbox manages it, and then has no focus), the focus in the first cell."""
    process = session.start([program, puzzle], env=session.env)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vakkenwerk$",
                    "windowfocus"], env=session.env, stdout=subprocess.DEVNULL, timeout=120,
                   check=True)
    return process


def no_solution_heard(session, orca, program):
    """A run on a puzzle with no solution: Orca says so."""
    mark = orca.mark()
    start_program(session, program, NO_SOLUTION.replace("0", "."))
    check(orca.wait_to_say("rij 1, kolom 1", since=mark, timeout=60) is not None,
          "Orca follows the program started anew to its first cell")
    session.keys("shift+Tab", "shift+Tab", "shift+Tab")
    if orca.wait_to_say("starten", since=mark, timeout=60) is None:
        check(False, "Orca follows the focus to starten (the puzzle with no solution)")
    mark = orca.mark()
    pressed = now()
    session.keys("space")
    said = orca.wait_to_say("geen oplossing", since=mark)
    print("figures: load average %s" % load())
    if said:
        print("figures: no solution: press to Orca speaking the notification %.2f s (%s)" %
              (seconds(said[0]) - seconds(pressed), json.dumps(said[1])))
    check(said is not None and said[1].startswith("notification ") and
          "vakken ingevuld, geen oplossing: " in said[1],
          "Orca says that the run found no solution (%s)" % (said[1] if said else None))


def heard(session, orca, grid, filled, states, descriptions):
    listener = Listener(session)
    check(listener.ready == ["ready", "810", "81"],
          "the caching client has read the 810 check boxes and the 81 cells (%s)" %
          " ".join(listener.ready))
    listener.report()  # what came before the run

    # Shift+Tab from the first cell: opnieuw, Stoppen, starten; Space presses.
    session.keys("shift+Tab", "shift+Tab", "shift+Tab")
    if orca.wait_to_say("starten", timeout=60) is None:
        check(False, "Orca follows the focus to starten")
    mark = orca.mark()
    pressed = now()
    session.keys("space")
    done = "%d vakken ingevuld" % filled
    seen, kept = listener.until(lambda seen: notified(seen, done))
    said = orca.wait_to_say(done, since=mark)
    announced = notified(seen, done)
    check(bool(announced), "the run is announced on the bus")
    end = announced[0][0] if announced else (seen[-1][0] if seen else pressed)
    # The run's end: the first of what its hold sends on.
    after_press = [entry for entry in seen if seconds(entry[0]) >= seconds(pressed)]
    boxes = [entry for entry in after_press if entry[1] == "check box"]
    sent_on = [entry for entry in after_press if entry[1] in ("check box", "cell")]
    run_end = sent_on[0][0] if sent_on else end
    last_box = boxes[-1][0] if boxes else None

    print("figures: load average %s" % load())
    print("figures: %d events from the press to the notification: %d of check boxes, "
          "%d of cells, %d others" %
          (len(after_press), len(boxes), sum(1 for e in after_press if e[1] == "cell"),
           sum(1 for e in after_press if e[1] not in ("check box", "cell"))))
    counts = {}
    for entry in after_press:
        key = "%s %s" % (entry[1].split(" ")[0], entry[2])
        counts[key] = counts.get(key, 0) + 1
    print("figures: " + json.dumps(counts, sort_keys=True))
    print("figures: run end (first update sent on) %s, last check box %s, notification on "
          "the bus %s, spoken %s" % (run_end, last_box, end, said[0] if said else None))
    if last_box:
        print("figures: run end to the last correction %.2f s" %
              (seconds(last_box) - seconds(run_end)))
    print("figures: run end to the notification on the bus %.2f s" %
          (seconds(end) - seconds(run_end)))
    if said:
        print("figures: run end to Orca speaking the notification %.2f s" %
              (seconds(said[0]) - seconds(run_end)))
    check(said is not None, "Orca says \"%s\"" % done)

    # What the caching client kept when the notification came.
    fresh = json.loads(session.ask("now"))
    check(fresh["states"] == states,
          "a fresh read of the check boxes gives what singles leave (%d differ)" %
          sum(1 for name in states if fresh["states"].get(name) != states[name]))
    check({name: description for name, text, description in fresh["cells"]} == descriptions,
          "a fresh read of the cells' descriptions gives their candidates")
    keeps = kept[-1] if kept else {"states": {}, "descriptions": {}}
    stale = sum(1 for name in states if keeps["states"].get(name) != fresh["states"].get(name))
    check(stale == 0, "when the notification comes, the caching client's 810 check boxes "
          "are current (%d stale)" % stale)
    check(keeps["descriptions"] == {name: d for name, text, d in fresh["cells"]},
          "when the notification comes, the caching client's cell descriptions are current")
    check(len(boxes) <= 81 * 9, "at most one event for each check box the run changed "
          "(%d of %d)" % (len(boxes), 81 * 9))
    described = sum(1 for entry in after_press
                    if entry[1] == "cell" and "description" in entry[2])
    changed_cells = sum(1 for d in descriptions.values() if d)
    check(described == changed_cells, "one description update for each cell that has "
          "candidates to tell (%d of %d)" % (described, changed_cells))
    focus = [entry for entry in after_press
             if entry[2].startswith("focus:") or
             (entry[2].startswith("object:state-changed:focused") and entry[3] == 1)]
    check(focus and all(entry[1] == "window" for entry in focus),
          "no event says that a control has the focus after the press, the window itself "
          "takes it (%s)" % focus[:2])

    lines = orca.lines()[mark:]
    deluge = [line for line in lines if "DELUGE" in line]
    largest = [int(line.rsplit(" ", 1)[1]) for line in orca.lines() if "EVENT QUEUE: " in line]
    print("figures: Orca's event queue at most %d events long" % max(largest + [0]))
    check(not deluge, "Orca's event queue never reaches a deluge (%d lines say so)" % len(deluge))
    after_run = [text for stamp, text in orca.spoken(mark)]
    print("figures: Orca said from the press on: %s" % json.dumps(after_run[:8]))
    check(not any("starten" in text for text in after_run),
          "Orca says nothing of starten after the press")

    # Where Am I (the keypad's Enter); then Tab goes to the first cell, and on
    # to the first open one, whose candidates Orca speaks with it.
    mark = orca.mark()
    session.keys("KP_Enter")
    where = orca.wait_to_say("Vakkenwerk", since=mark, timeout=30)
    time.sleep(1)  # the rest of what Where Am I says
    where_said = [text for stamp, text in orca.spoken(mark)]
    print("figures: Where Am I after the run: %s" % json.dumps(where_said))
    check(where is not None and not any("starten" in text for text in where_said),
          "Where Am I after the run names the window, not starten")
    mark = orca.mark()
    session.keys("Tab")
    check(orca.wait_to_say("rij 1, kolom 1", since=mark, timeout=60) is not None,
          "Tab after the run goes to the first cell, and Orca says so")
    first_open = min(n for n, description in enumerate(descriptions.values()) if description)
    name = "rij %d, kolom %d" % (first_open // 9 + 1, first_open % 9 + 1)
    mark = orca.mark()
    session.keys(*(["Tab"] * first_open))
    check(orca.wait_to_say(name, since=mark, timeout=60) is not None and
          orca.wait_to_say(descriptions[name], since=mark, timeout=30) is not None,
          "Tab to %s: Orca speaks its candidates (\"%s\")" % (name, descriptions[name]))
    print("figures: Tab to %s: %s" % (name, json.dumps([text for stamp, text in
                                                          orca.spoken(mark)][-4:])))

    # Back to the first cell and on to opnieuw, pressed with Space.
    session.keys(*(["shift+Tab"] * (first_open + 1)))
    check(orca.wait_to_say("opnieuw", since=mark, timeout=60) is not None,
          "Orca follows the focus to opnieuw")
    mark = orca.mark()
    pressed = now()
    session.keys("space")
    seen, kept = listener.until(lambda seen: notified(seen, "leeggemaakt"))
    counts = {}
    for entry in seen:
        key = "%s %s" % (entry[1].split(" ")[0], entry[2])
        counts[key] = counts.get(key, 0) + 1
    print("figures: opnieuw: " + json.dumps(counts, sort_keys=True))
    cleared = orca.wait_to_say("alle vakken leeggemaakt", since=mark)
    if cleared:
        print("figures: opnieuw: press to Orca speaking the notification %.2f s" %
              (seconds(cleared[0]) - seconds(pressed)))
    check(cleared is not None, "Orca hears that opnieuw cleared the grid")
    # What trails the notification (the corrections, at a slower pace): Orca
    # keeps up with it.
    seen, kept = listener.until(lambda seen: False, timeout=10)
    print("figures: opnieuw: %d check box events in the 10 s after the notification" %
          sum(1 for entry in seen if entry[1] == "check box"))
    lines = orca.lines()[mark:]
    largest = [int(line.rsplit(" ", 1)[1]) for line in orca.lines() if "EVENT QUEUE: " in line]
    print("figures: Orca's event queue at most %d events long, with opnieuw" %
          max(largest + [0]))
    deluge = [line for line in lines if "DELUGE" in line]
    check(not deluge, "with opnieuw, Orca's event queue never reaches a deluge (%d lines say "
          "so)" % len(deluge))
    listener.close()


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "openbox", "orca", "xdotool", "pgrep",
                                 "xprop")
               if not shutil.which(tool)]
    if not launcher():
        missing.append("at-spi-bus-launcher")
    if not client_python():
        missing.append("pyatspi")
    return missing


def main():
    try:
        return scenario_main(__doc__, "the screen-reader scenario", missing_tools, client,
                             scenario, ScreenReaderSession, sanitize=True,
                             options=[("--keep", "a folder to keep Orca's debug file in")])
    except Skip as reason:
        print("SKIP: %s" % reason, flush=True)
        return SKIPPED


if __name__ == "__main__":
    sys.exit(main())
