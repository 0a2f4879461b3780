#!/usr/bin/env python3
"""The window driven through the accessibility bus, as a screen reader or a
voice-control client drives it, on a virtual X display.

Starts Xvfb, a D-Bus session bus and the accessibility bus (at-spi2-core), and
the program under gdb with Qt's accessibility switched on. Through AT-SPI it
writes the puzzle into the cells and presses "starten". gdb, in non-stop mode,
stops only the window's thread inside the solve run, so the run holds the
window as it would on a slow machine while the program's D-Bus thread still
takes requests: "opnieuw" is pressed and "x" written into a cell through AT-SPI
then. Once the run is let go, the 81 cells read through AT-SPI must still hold
the solved board. Before the run, text inserted past the end of a cell must
leave no blank in it. Afterwards, on a program of its own, text inserted at
the front of a full cell and a blank braille pattern written alone must leave
the cells as they were.

Exits 77 (skipped) when a tool it needs is missing.
"""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

from onscreen import (WORKED_EXAMPLE, check, failures, find_application, missing_tools_status,
                      sanitize_gui_processes, start_xvfb, stop, verdict)



EXAMPLE = WORKED_EXAMPLE["puzzle"]
EXAMPLE_SOLVED = WORKED_EXAMPLE["solution"]
# Called in every pass of a solve run, on the window's thread.
SOLVER_ROUTINE = "Thoofdblad::controleuniekperrij"

# --- The accessibility client, run in a process of its own on the buses ---

def client(arguments):
    import pyatspi

    def application():
        return find_application(pyatspi)

    def controls(node, found):
        # Check boxes hold nothing further; the cells and buttons are found
        # by their accessible names.
        role = node.getRole()
        if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON):
            found[node.name] = node
            return
        if role == pyatspi.ROLE_CHECK_BOX:
            return
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                controls(child, found)

    found = {}
    controls(application(), found)
    cells = [found["rij %d, kolom %d" % (n // 9 + 1, n % 9 + 1)] for n in range(81)]
    command = arguments[0]
    if command == "enter":
        for cell, text in zip(cells, arguments[1]):
            cell.queryEditableText().setTextContents("" if text == "." else text)
    elif command in ("press", "press-when-told"):
        action = found[arguments[1]].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        press = names.index("Press") if "Press" in names else 0
        if command == "press-when-told":
            # All asked beforehand: the press itself is one request, which
            # the program's D-Bus thread takes while the window's is held.
            print("ready", flush=True)
            sys.stdin.readline()
        action.doAction(press)
    elif command == "insert":
        # At an offset, past the end of the cell's text too.
        text = arguments[3]
        cells[int(arguments[1])].queryEditableText().insertText(int(arguments[2]), text, len(text))
    elif command == "write-when-told":
        editable = cells[int(arguments[1])].queryEditableText()
        print("ready", flush=True)
        sys.stdin.readline()
        editable.setTextContents(arguments[2])
    elif command == "cells":
        texts = [cell.queryText().getText(0, -1) for cell in cells]
        print("".join(text if text else "." for text in texts), flush=True)
    else:
        raise RuntimeError("unknown request " + command)
    return 0


# --- The scenario ---

class Session:
    """Xvfb, a session bus and the accessibility bus."""

    def __init__(self):
        self.processes = []
        server, name = start_xvfb()
        self.processes.append(server)
        self.env = dict(os.environ, DISPLAY=name)
        self.env.pop("QT_QPA_PLATFORM", None)  # the real X display, not offscreen
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env["LANG"] = "C.UTF-8"

        read, write = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    "--print-address=%d" % write], pass_fds=(write,), env=self.env)
        os.close(write)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line(read, "dbus-daemon")
        # The accessibility bus, its registry started on demand by that bus.
        self.start([launcher(), "--launch-immediately"], env=self.env,
                   stderr=subprocess.DEVNULL)

    def start(self, command, **options):
        process = subprocess.Popen(command, **options)
        self.processes.append(process)
        return process

    @staticmethod
    def read_line(fd, what):
        text = b""
        while not text.endswith(b"\n"):
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError(what + " did not start")
            text += chunk
        os.close(fd)
        return text.decode().strip()

    def ask(self, *request, timeout=60):
        """Runs one request of the accessibility client; gives its output."""
        result = subprocess.run([client_python(), os.path.abspath(__file__), "--client",
                                 *request], env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError("accessibility client %s: %s" % (request, result.stderr))
        return result.stdout.strip()

    def close(self):
        stop(self.processes)


class Debugger:
    """The program under gdb in non-stop mode, driven through its machine
    interface: a stop halts the window's thread only."""

    def __init__(self, session, program):
        # A traced process cannot look for leaks; libxkbcommon-x11 hands
        # strndup a keymap name that the strict string checks take for an
        # overflow (see scenario.py).
        asan = [option for option in os.environ.get("ASAN_OPTIONS", "").split(":")
                if option and not option.startswith(("detect_leaks", "strict_string_checks"))]
        env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   ASAN_OPTIONS=":".join(asan + ["detect_leaks=0", "strict_string_checks=0"]))
        self.process = session.start(
            ["gdb", "-nx", "-q", "--interpreter=mi2", program], env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        for command in ("-gdb-set non-stop on", "-gdb-set mi-async on",
                        "-gdb-set pagination off", "-gdb-set confirm off"):
            self.command(command)

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, prefix, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError("gdb: no %s within %d s" % (prefix, timeout))
            if line.startswith("^error"):
                raise RuntimeError("gdb: " + line)
            if line.startswith(prefix):
                return line

    def command(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.wait_for("^")


def launcher():
    for path in ("/usr/libexec/at-spi-bus-launcher",
                 "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.access(path, os.X_OK):
            return path
    return None


def client_python():
    """An interpreter that has pyatspi (the system's, where another python3
    comes first on the path)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and subprocess.run([python, "-c", "import pyatspi"],
                                     capture_output=True).returncode == 0:
            return python
    return None


def missing_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon", "gdb") if not shutil.which(tool)]
    if not launcher():
        missing.append("at-spi-bus-launcher")
    if not client_python():
        missing.append("pyatspi")
    return missing


def scenario(session, program):
    debugger = Debugger(session, program)
    debugger.command("-exec-run")
    session.ask("enter", EXAMPLE)
    check(session.ask("cells") == EXAMPLE, "the puzzle written through AT-SPI is in the cells")

    # Inserted past the end of a cell's text, as far as an offset goes: it
    # goes at the end, at once (Qt's own interface would pad the text with
    # spaces up to the offset, gigabytes of them), and a full cell keeps what
    # it holds.
    session.ask("insert", "0", "2147483647", "7")
    session.ask("insert", "2", "2147483647", "7")
    cells = session.ask("cells")
    check(cells == "7" + EXAMPLE[1:],
          "inserted past the end, the empty cell holds 7 and the full one its 3 (%s)" % cells)
    session.ask("enter", EXAMPLE)

    press = subprocess.Popen([client_python(), os.path.abspath(__file__), "--client",
                              "press-when-told", "opnieuw"], env=session.env,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    check(press.stdout.readline().strip() == "ready", "opnieuw is found through AT-SPI")
    write = subprocess.Popen([client_python(), os.path.abspath(__file__), "--client",
                              "write-when-told", "0", "x"], env=session.env,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    check(write.stdout.readline().strip() == "ready", "the first cell is found through AT-SPI")

    # Hold the next solve run inside its passes, on the window's thread only.
    debugger.command("-break-insert " + SOLVER_ROUTINE)
    session.ask("press", "starten")
    debugger.wait_for('*stopped,reason="breakpoint-hit"')
    debugger.command("-break-delete")

    # Pressed while the run holds the window: the program's D-Bus thread takes
    # the request, the window's thread handles it at the run's last message
    # point, and its animated click lets go after the run.
    # So is text written into a greyed cell: the write waits, and the run's
    # last message point refuses it.
    for client in (press, write):
        client.stdin.write("go\n")
        client.stdin.flush()
    time.sleep(2)
    check(press.poll() is None, "the press waits while the run holds the window")
    check(write.poll() is None, "the write waits while the run holds the window")
    debugger.command("-exec-continue --all")
    press.wait(timeout=60)
    write.wait(timeout=60)
    time.sleep(1)  # past the animated click

    cells = session.ask("cells")
    check(cells == EXAMPLE_SOLVED,
          "pressed and written to during the run, the board stays as the run solved it (%s)"
          % cells)

    # Once the run is over, the same press clears the board.
    session.ask("press", "opnieuw")
    time.sleep(1)
    check(session.ask("cells") == "." * 81, "pressed after the run, opnieuw clears the board")

    session.ask("press", "Stoppen")
    ended = debugger.wait_for("*stopped", timeout=60)
    check(ended.startswith('*stopped,reason="exited-normally"'), "Stoppen ends the program")
    debugger.command("-gdb-exit")


def cell_rule_through_the_bus(session, program):
    """The cells' rule on their text, written through the bus as a screen
    reader or voice control writes it, on a program of its own (started
    without gdb, after the scenario's has ended): text inserted at the front
    of a full cell (which Qt sets as the whole new text) leaves the cell as it
    was, and a blank braille pattern (U+2800, which draws no glyph) written
    alone takes no place in a cell, empty or full."""
    sanitize_gui_processes()
    env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    window = session.start([program], env=env)
    empty = "." * 81
    five = "5" + empty[1:]

    session.ask("enter", five)
    session.ask("insert", "0", "0", "7")
    cells = session.ask("cells")
    check(cells == five, "inserted at the front of a full cell, nothing arrives (%s)" % cells[:9])

    # The first cell full, the second empty.
    session.ask("enter", "\u2800\u2800" + empty[2:])
    cells = session.ask("cells")
    check(cells == five,
          "a blank braille pattern written alone leaves a cell as it was, full or empty (%s)"
          % cells[:9])

    session.ask("press", "Stoppen")
    try:
        status = window.wait(timeout=60)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "Stoppen ends the program (exit status %s)" % status)


def scenarios(session, arguments):
    scenario(session, arguments.program)
    cell_rule_through_the_bus(session, arguments.program)


def main():
    from onscreen import scenario_main
    return scenario_main(__doc__, "the accessibility scenario", missing_tools, client, scenarios,
                         Session)


if __name__ == "__main__":
    sys.exit(main())
