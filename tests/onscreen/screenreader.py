#!/usr/bin/env python3
"""A run heard through a real screen reader (Orca) on a virtual X display.

Starts Xvfb, a D-Bus session bus, openbox and the accessibility bus
(at-spi2-core) in a fresh home and dconf, where accessibility is off, as on a
new desktop; then the program, which stays off the accessibility bus; and only
then Orca, which turns accessibility on (org.a11y.Status IsEnabled): the
program must follow the desktop, join the bus and be heard with its names.
Orca runs with speech on but no speech server, so that everything it says,
whatever the path, is written to a file of the scenario's (as are the texts it
keeps for braille and for its history of notifications); it runs in a process
namespace of its own, where it sees no other Orca (an Orca sees others of the
same user and refuses to start, or with --replace kills them): the screen
reader of a user running the tests is never touched. The namespace is a user
and process namespace, or, where a user namespace is refused (in a chroot), a
process and mount namespace as root. Where no such namespace can be made and
another Orca runs, the scenario is skipped.

A client on the bus that keeps the states it reads (at-spi2's own cache, in a
process that runs its main loop, as a screen reader does) reads all 810 check
boxes and the cells' descriptions before the run, and notes when each event
comes. "starten" is pressed with the keyboard (Shift+Tab from the first cell,
then Space); then:

- Orca's title command (Insert+KP_Enter) says "Vakkenwerk", before the run
  and after it: the window is a frame with its title;
- Orca says how many cells the run filled, and keeps that text for braille
  and in its history of notifications; the caching client, when the
  notification reaches it, already has every check box's state and every
  cell's description as the program has them (and as an oracle of its own
  gives them);
- no event comes from check boxes while the run holds the window, at most one
  for each check box the run changed afterwards, and Orca's queue never grows
  to what it calls a deluge;
- no event says that a control has the focus after the press (the window
  itself takes it), Orca does not speak "starten" after the run, and its
  Where Am I names the window, not a control, and says the run's outcome
  again after "Vakkenwerk";
- Tab goes to the first cell, and Orca speaks its candidates; Shift+F10 opens
  the cell's menu and Orca says its current entry; Copy there and Paste in the
  next cell, both through the menu, put the first cell's digit in the next;
- "opnieuw" is heard too, at once; Where Am I then no longer says the run's
  outcome, and the window's description is what "opnieuw" said;
- the program started anew with a puzzle that has no solution: a run is
  heard with "geen oplossing";
- a program started with accessibility off again joins the bus when the
  desktop turns the screen reader on its own way (ScreenReaderEnabled, as
  GNOME's switch does).

Everything waits for what it needs (a line of Orca's, an event, a state); each
wait has a limit, generous for a loaded machine, and a check that runs out of
it says what it waited for and how long. Prints the figures it measures, and
Orca's speech for each row with its time. Exits 77 (skipped) when a tool it
needs is missing.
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
                # Its text, in the label inside it.
                texts = [event.source.getChildAtIndex(i).name
                         for i in range(event.source.childCount)]
                kind = "notification " + " ".join([event.source.name] + texts).strip()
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


def desktop_status(arguments):
    """The session's accessibility status (org.a11y.Status), read or set on the
    session bus; no accessibility bus needed."""
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(method, parameters, reply):
        return bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                             method, parameters, reply, Gio.DBusCallFlags.NO_AUTO_START, 10000,
                             None)

    if arguments[0] == "status":
        print(json.dumps({name: call("Get", GLib.Variant("(ss)", ("org.a11y.Status", name)),
                                     GLib.VariantType("(v)")).unpack()[0]
                          for name in ("IsEnabled", "ScreenReaderEnabled")}))
    else:  # set NAME true|false
        call("Set", GLib.Variant("(ssv)", ("org.a11y.Status", arguments[1],
                                           GLib.Variant("b", arguments[2] == "true"))), None)
    return 0


def ask(arguments):
    """One request, read afresh (no main loop: nothing is kept)."""
    import pyatspi

    request = arguments[0]
    if request == "on-bus":
        # Whether the program is on the bus now, without waiting for it.
        desktop = pyatspi.Registry.getDesktop(0)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)
                 if desktop.getChildAtIndex(i) is not None]
        print(json.dumps("vakkenwerk" in names))
        return 0
    app = find_application(pyatspi, timeout=int(arguments[-1]) if request == "joins" else 120)
    objects = walk(pyatspi, app, [])
    named = {node.name: node for node, role in objects}
    if request == "joins":
        print(json.dumps(len(objects)))
    elif request == "press":
        action = named[arguments[1]].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    elif request == "window":
        # The program's top-level window as clients see it.
        window = app.getChildAtIndex(0)
        print(json.dumps({"role": window.getRoleName(), "name": window.name,
                          "description": window.description}))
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
    if arguments[0] in ("status", "set"):
        return desktop_status(arguments)
    return listen() if arguments[0] == "listen" else ask(arguments)


# --- Orca ---

def own_namespace():
    """The command prefix that starts a process in a process namespace of its
    own (with its own /proc), or None where the system does not allow it: a
    user namespace with it where one can be made; else, as root (in a chroot
    the kernel refuses a user namespace), a mount namespace for the /proc."""
    if not shutil.which("unshare"):
        return None
    ends = ["--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]
    prefixes = [["unshare", "--user", "--map-current-user"] + ends]
    if os.geteuid() == 0:
        prefixes.append(["unshare"] + ends)
    for prefix in prefixes:
        probe = subprocess.run(prefix + ["true"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            return prefix
    return None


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
# of several kinds, a notification among them). So are the texts it keeps of
# a notification for braille (shown even where no display is attached) and
# for its history of notifications (Insert+Shift+N lists it).
CUSTOMIZATIONS = """
import logging
import time

import orca.event_manager
import orca.notification_messages
import orca.scripts.default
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

_save = orca.notification_messages.saveMessage


def _saveMessage(message):
    _write("NOTIFICATION SAVED FOR HISTORY: %%s" %% message)
    _save(message)


orca.notification_messages.saveMessage = _saveMessage

_braille = orca.scripts.default.Script.displayBrailleMessage


def _displayBrailleMessage(message, cursor=-1, flashTime=0):
    _write("BRAILLE MESSAGE: %%s" %% message)
    _braille(message, cursor, flashTime)


orca.scripts.default.Script.displayBrailleMessage = staticmethod(_displayBrailleMessage)
"""


class Orca:
    """Orca with speech on and no speech server, writing all it says to a
    file, in a namespace of its own where it can be made."""

    def __init__(self, session, workdir):
        prefix = own_namespace()
        if prefix is None and other_orcas():
            raise Skip("another Orca runs for this user, and no process namespace can be "
                       "made to start one beside it")
        self.namespace = " ".join(prefix[:3]) if prefix else "none"
        prefs = os.path.join(workdir, "orca")
        os.makedirs(prefs, exist_ok=True)
        self.debug_file = os.path.join(workdir, "orca-speech.out")
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as customizations:
            customizations.write(CUSTOMIZATIONS % self.debug_file)
        self.started = now()
        self.process = session.start((prefix or []) + ["orca", "-u", prefs], env=session.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def lines(self):
        try:
            with open(self.debug_file, errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def logged(self, kind, since=0):
        """(time stamp, text) of the lines of `kind` ("SPEECH OUTPUT", "BRAILLE
        MESSAGE", "NOTIFICATION SAVED FOR HISTORY"), from line `since` on."""
        found = []
        for line in self.lines()[since:]:
            if " - %s: " % kind in line:
                stamp, text = line.split(" - %s: " % kind, 1)
                found.append((stamp.strip(), text.strip().strip("'")))
        return found

    def spoken(self, since=0):
        """(time stamp, text) of what it said, from line `since` on."""
        return self.logged("SPEECH OUTPUT", since)

    def mark(self):
        return len(self.lines())

    def wait_for(self, needle, since=0, timeout=120, kind="SPEECH OUTPUT"):
        """The first (time stamp, text) of `kind` from line `since` on that
        holds `needle`, once there; None if not within `timeout` seconds or if
        Orca ends."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for stamp, text in self.logged(kind, since):
                if needle in text:
                    return stamp, text
            if self.process.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def wait_to_say(self, needle, since=0, timeout=120):
        return self.wait_for(needle, since, timeout)

    def wait_quiet(self, since, quiet=1.5, timeout=30):
        """What it said from line `since` on, once it has said nothing more for
        `quiet` seconds (or `timeout` seconds have passed)."""
        deadline = time.monotonic() + timeout
        count, changed = -1, time.monotonic()
        while time.monotonic() < deadline:
            said = self.spoken(since)
            if len(said) != count:
                count, changed = len(said), time.monotonic()
            elif said and time.monotonic() - changed >= quiet:
                break
            time.sleep(0.1)
        return [text for stamp, text in self.spoken(since)]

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
    """Xvfb, a session bus and openbox, in a fresh home with a dconf of its own
    (accessibility off, as on a new desktop); the accessibility bus when
    asked."""

    def __init__(self):
        self.processes = []
        self.home = tempfile.TemporaryDirectory(prefix="vakkenwerk-screenreader-")
        server, name = start_xvfb()
        self.processes.append(server)
        self.env = dict(os.environ, DISPLAY=name, LANG="C.UTF-8")
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS",
                         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "GSETTINGS_BACKEND"):
            self.env.pop(variable, None)
        for variable, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                                 ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "data"),
                                 ("XDG_RUNTIME_DIR", "runtime")):
            self.env[variable] = os.path.join(self.home.name, folder)
            os.makedirs(self.env[variable], mode=0o700)
        read, write = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    "--print-address=%d" % write], pass_fds=(write,), env=self.env)
        os.close(write)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line(read, "dbus-daemon")
        self.start(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        wait_for_window_manager(self.env)

    def start_accessibility(self, timeout=60):
        """The accessibility bus's launcher, once it answers for the status."""
        self.start([launcher(), "--launch-immediately"], env=self.env,
                   stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self.status()
            except RuntimeError:
                if time.monotonic() > deadline:
                    raise RuntimeError("the accessibility bus's launcher did not answer for "
                                       "org.a11y.Status within %d s" % timeout)
                time.sleep(0.2)

    def status(self):
        return json.loads(self.ask("status", timeout=60))

    def set_status(self, name, value):
        self.ask("set", name, "true" if value else "false", timeout=60)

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

    def close(self):
        try:
            super().close()
        finally:
            self.home.cleanup()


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
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass  # it ended, not having found the program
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


def row(name, pressed, said):
    """Prints what Orca said for a row of the scenario, and when."""
    if said:
        print("speech: %s: %s after %.2f s: %s" % (name, said[0], seconds(said[0]) -
                                                   seconds(pressed), json.dumps(said[1])))
    else:
        print("speech: %s: nothing heard" % name)


def run(session, program, workdir):
    grid, open_cells = settled(PUZZLE)
    filled = sum(1 for a, b in zip(PUZZLE, grid) if a != b)
    states = expected_states(grid, open_cells)
    descriptions = expected_descriptions(grid, open_cells)
    print("figures: load average %s at the start" % load())

    # The desktop as it is new: the accessibility bus runs, accessibility is
    # off. The program starts and stays off the bus; its window gets the
    # keyboard, the focus in the first cell.
    status = session.start_accessibility()
    check(status == {"IsEnabled": False, "ScreenReaderEnabled": False},
          "accessibility is off on the desktop before Orca starts, in a fresh dconf (%s)" %
          status)
    first = start_program(session, program, PUZZLE)
    check(json.loads(session.ask("on-bus")) is False,
          "with accessibility off, the program is not on the accessibility bus")
    orca = Orca(session, workdir)
    print("figures: Orca's namespace: %s" % orca.namespace)
    try:
        started = orca.wait_to_say("Screen reader on", timeout=180)
        check(started is not None, "Orca starts and speaks (waited up to 180 s)")
        print("figures: status once Orca runs: %s" % session.status())
        joining = time.monotonic()
        listener = Listener(session)
        print("figures: Orca started %s; the caching client found the program and read it "
              "in %.2f s" % (orca.started, time.monotonic() - joining))
        check(listener.ready == ["ready", "810", "81"],
              "Orca started after the program: the program joins the bus, and the caching "
              "client has read the 810 check boxes and the 81 cells (%s)" %
              (" ".join(listener.ready) or "not found on the bus within 120 s"))
        if listener.ready != ["ready", "810", "81"]:
            # The rest heard all the same, from the program started anew now
            # that accessibility is on.
            listener.close()
            first.terminate()
            first.wait(timeout=30)
            first = start_program(session, program, PUZZLE)
            listener = Listener(session)
        heard(session, orca, listener, grid, filled, states, descriptions)
        # Only the program this scenario started, by its process.
        first.terminate()
        first.wait(timeout=30)
        second = no_solution_heard(session, orca, program)
        second.terminate()
        second.wait(timeout=30)
        screen_reader_switch(session, program)
    finally:
        orca.stop()


def start_program(session, program, puzzle, env=None):
    """The program with `puzzle`, its window focused (it may map before
    openbox manages it, and then has no focus), the focus in the first cell."""
    process = session.start([program, puzzle], env=env or session.env)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vakkenwerk$",
                    "windowfocus"], env=session.env, stdout=subprocess.DEVNULL, timeout=120,
                   check=True)
    return process


def no_solution_heard(session, orca, program):
    """A run on a puzzle with no solution: Orca says so. Gives the program's
    process."""
    mark = orca.mark()
    process = start_program(session, program, NO_SOLUTION.replace("0", "."))
    check(orca.wait_to_say("rij 1, kolom 1", since=mark, timeout=120) is not None,
          "Orca follows the program started anew to its first cell (waited up to 120 s)")
    session.keys("shift+Tab", "shift+Tab", "shift+Tab")
    if orca.wait_to_say("starten", since=mark, timeout=60) is None:
        check(False, "Orca follows the focus to starten (the puzzle with no solution; "
              "waited up to 60 s)")
    mark = orca.mark()
    pressed = now()
    session.keys("space")
    said = orca.wait_to_say("geen oplossing", since=mark)
    print("figures: load average %s" % load())
    row("no solution", pressed, said)
    check(said is not None and "vakken ingevuld, geen oplossing: " in said[1],
          "Orca says that the run found no solution (%s)" % (said[1] if said else
                                                             "nothing within 120 s"))
    return process


def screen_reader_switch(session, program):
    """A program started with accessibility off joins the bus when the desktop
    turns the screen reader on as GNOME's switch does (ScreenReaderEnabled),
    while it runs."""
    session.set_status("IsEnabled", False)
    session.set_status("ScreenReaderEnabled", False)
    status = session.status()
    deadline = time.monotonic() + 60
    while json.loads(session.ask("on-bus")) and time.monotonic() < deadline:
        time.sleep(0.2)  # the programs before have left the bus
    process = start_program(session, program, PUZZLE)
    check(json.loads(session.ask("on-bus")) is False,
          "with accessibility turned off again (%s), a program started anew is not on the bus"
          % status)
    switched = time.monotonic()
    session.set_status("ScreenReaderEnabled", True)
    try:
        objects = json.loads(session.ask("joins", "120", timeout=180))
    except RuntimeError:
        objects = 0  # not on the bus within 120 s
    print("figures: ScreenReaderEnabled set to the program on the bus %.2f s (%d objects)" %
          (time.monotonic() - switched, objects))
    check(objects > 891, "once ScreenReaderEnabled is set, the program joins the bus "
          "(%s)" % ("%d objects" % objects if objects else "not on the bus within 120 s"))
    process.terminate()
    process.wait(timeout=30)


def title_heard(session, orca, when):
    """Orca's title command: Insert+KP_Enter."""
    mark = orca.mark()
    pressed = now()
    session.keys("Insert+KP_Enter")
    said = orca.wait_to_say("Vakkenwerk", since=mark, timeout=60)
    row("title command %s" % when, pressed, said)
    check(said is not None, "Orca's title command %s says \"Vakkenwerk\" (%s)" %
          (when, said[1] if said else "nothing within 60 s"))


def menu_heard(session, orca, where, entry, key):
    """Shift+F10 in the focused cell: Orca says the menu's current entry,
    `entry`, with the key that does it in a cell, `key` (never a Ctrl+letter,
    which the cell drops)."""
    mark = orca.mark()
    pressed = now()
    session.keys("shift+F10")
    said = orca.wait_to_say(entry, since=mark, timeout=60)
    row("Shift+F10 in %s" % where, pressed, said)
    check(said is not None and said[1].startswith(entry + "\t" + key),
          "Shift+F10 in %s opens its menu on %s, and Orca says so with %s (%s)" %
          (where, entry, key, json.dumps(orca.wait_quiet(mark))))


def heard(session, orca, listener, grid, filled, states, descriptions):
    check(listener.ready == ["ready", "810", "81"],
          "the caching client has read the 810 check boxes and the 81 cells (%s)" %
          " ".join(listener.ready))
    listener.report()  # what came before the run
    window = json.loads(session.ask("window"))
    check(window["role"] == "frame" and window["name"] == "Vakkenwerk",
          "the window is a frame named Vakkenwerk (%s)" % window)
    title_heard(session, orca, "in the first cell")

    # Shift+Tab from the first cell: opnieuw, Stoppen, starten; Space presses.
    mark = orca.mark()
    session.keys("shift+Tab", "shift+Tab", "shift+Tab")
    if orca.wait_to_say("starten", since=mark, timeout=60) is None:
        check(False, "Orca follows the focus to starten (waited up to 60 s)")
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
    row("run", pressed, said)
    check(said is not None, "Orca says \"%s\"" % done)
    braille = orca.wait_for(done, since=mark, timeout=30, kind="BRAILLE MESSAGE")
    history = orca.wait_for(done, since=mark, timeout=30, kind="NOTIFICATION SAVED FOR HISTORY")
    print("speech: braille: %s; history: %s" % (json.dumps(braille), json.dumps(history)))
    check(braille is not None and history is not None,
          "Orca keeps the notification's text for braille and for its history (%s; %s)" %
          (braille[1] if braille else orca.logged("BRAILLE MESSAGE", mark),
           history[1] if history else orca.logged("NOTIFICATION SAVED FOR HISTORY", mark)))
    outcome = said[1] if said else done
    if outcome.startswith("notification "):
        outcome = outcome[len("notification "):]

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

    # Where Am I (the keypad's Enter): the window, then the run's outcome.
    mark = orca.mark()
    pressed = now()
    session.keys("KP_Enter")
    where = orca.wait_to_say(outcome, since=mark, timeout=60)
    where_said = orca.wait_quiet(mark)
    row("Where Am I after the run", pressed, where)
    print("speech: Where Am I after the run, all of it: %s" % json.dumps(where_said))
    check(where is not None and where[1].startswith("Vakkenwerk") and
          not any("starten" in text for text in where_said),
          "Where Am I after the run names the window, not starten, and says the run's "
          "outcome after it (%s)" % json.dumps(where_said))
    title_heard(session, orca, "after the run")

    # Tab goes to the first cell (filled by the run): its menu on Shift+F10,
    # Copy chosen there.
    mark = orca.mark()
    session.keys("Tab")
    check(orca.wait_to_say("rij 1, kolom 1", since=mark, timeout=60) is not None,
          "Tab after the run goes to the first cell, and Orca says so")
    orca.wait_quiet(mark)
    menu_heard(session, orca, "a cell that holds a digit", "Cut", "Shift+Del")
    mark = orca.mark()
    session.keys("Down")
    check(orca.wait_to_say("Copy", since=mark, timeout=60) is not None,
          "Down in the cell's menu goes to Copy, and Orca says so")
    session.keys("Return")

    # Tab on to the first open cell, whose candidates Orca speaks with it.
    first_open = min(n for n, description in enumerate(descriptions.values()) if description)
    name = "rij %d, kolom %d" % (first_open // 9 + 1, first_open % 9 + 1)
    mark = orca.mark()
    session.keys(*(["Tab"] * first_open))
    check(orca.wait_to_say(name, since=mark, timeout=60) is not None and
          orca.wait_to_say(descriptions[name], since=mark, timeout=30) is not None,
          "Tab to %s: Orca speaks its candidates (\"%s\")" % (name, descriptions[name]))
    print("figures: Tab to %s: %s" % (name, json.dumps(orca.wait_quiet(mark)[-4:])))

    # Its menu, and Paste: the first cell's digit.
    menu_heard(session, orca, "an open cell, with a digit copied", "Paste", "Shift+Ins")
    session.keys("Return")
    cells = {}
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        cells = {cell: text for cell, text, description in json.loads(session.ask("now"))["cells"]}
        if cells.get(name):
            break
        time.sleep(0.2)
    check(cells.get(name) == grid[0],
          "Paste from the cell's menu puts the copied digit in %s (%r, waited up to 60 s)" %
          (name, cells.get(name)))

    # Back to the first cell and on to opnieuw, pressed with Space.
    mark = orca.mark()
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
    row("opnieuw", pressed, cleared)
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

    # Where Am I after opnieuw: the button, and no more the run's outcome;
    # the window's description is what opnieuw said.
    mark = orca.mark()
    pressed = now()
    session.keys("KP_Enter")
    where = orca.wait_to_say("opnieuw", since=mark, timeout=60)
    where_said = orca.wait_quiet(mark)
    row("Where Am I after opnieuw", pressed, where)
    print("speech: Where Am I after opnieuw, all of it: %s" % json.dumps(where_said))
    window = json.loads(session.ask("window"))
    check(where is not None and not any(outcome in text for text in where_said) and
          window["description"] == "alle vakken leeggemaakt",
          "Where Am I after opnieuw names opnieuw and no more the run's outcome, and the "
          "window's description is what opnieuw said (%s; %r)" %
          (json.dumps(where_said), window["description"]))
    title_heard(session, orca, "after opnieuw")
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
