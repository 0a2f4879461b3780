#!/usr/bin/env python3
"""The window in a person's hands, on a virtual X display.

Starts Xvfb with a keyboard that has dead keys and a Compose key, and drives
the window with real X key, button and wheel events (xdotool), the way a person
does, through the X server and Qt's input method:

- a dead-key and a Compose sequence leave a cell empty, a digit fills it;
- Down and Page Down in a cell leave the view where it is;
- scrolled down with the wheel to the done flags, Return on the focused
  "starten" makes the solve run, and the view stays scrolled, with no control
  focused afterwards;
- a burst of clicks on "starten" and one on "opnieuw" while a run holds the
  window leave the board as one run leaves it, and the program running.

The window is vakkenwerk-probe's: the program's own start-up, window and
message loop, which also answers on standard input with its state. Then the
program itself takes a burst of clicks and ends on "Stoppen", shows its window
when started with standard output and error closed (and a warning of Qt's to
write), and opens scaled twice on the small screen that makes; screenshots go
to --shots.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

from onscreen import (WORKED_EXAMPLE, check, failures, missing_tools_status,
                      sanitize_gui_processes, start_xvfb, verdict)

EXAMPLE = WORKED_EXAMPLE["puzzle"]
EXAMPLE_SOLVED = WORKED_EXAMPLE["solution"]
# Needs more than singles (from qqwing, "expert"): the longest runs.
EXPERT = ("....8.2....8.....3627.1.....8....7.9.73...6..9.6..8..17"
          "......5.....6.1..235.9...7")

# Centres of the buttons in the window at scroll position 0, 0, as the probe
# reports them from the window's layout.
CENTRES = {}



class Display:
    def __init__(self):
        self.server, name = start_xvfb()
        self.env = dict(os.environ, DISPLAY=name)
        self.env.pop("QT_QPA_PLATFORM", None)  # the real X display, not offscreen
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["LANG"] = "C.UTF-8"  # Qt's Compose tables come with the locale
        # US international: dead keys on ' ` ~ ^ "; Compose on the right Alt.
        self.run("setxkbmap", "-layout", "us", "-variant", "intl",
                 "-option", "compose:ralt")

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, timeout=60,
                              capture_output=True, text=True).stdout

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments)

    def window(self):
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name",
                             "^Vakkenwerk$").split()
        return found[0]

    def screenshot(self, window, path):
        image = subprocess.run(["xwd", "-silent", "-id", window],
                               env=self.env, check=True, capture_output=True).stdout
        pnm = subprocess.run(["xwdtopnm"], input=image, check=True,
                             capture_output=True).stdout
        png = subprocess.run(["pnmtopng"], input=pnm, check=True,
                             capture_output=True).stdout
        with open(path, "wb") as file:
            file.write(png)
        print("wrote   " + path, flush=True)

    def close(self):
        self.server.terminate()
        self.server.wait()


class Probe:
    def __init__(self, display, path):
        self.process = subprocess.Popen(
            [path], env=display.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True)
        self.display = display
        self.window = display.window()
        display.xdotool("windowfocus", "--sync", self.window)

    def ask(self, request):
        self.process.stdin.write(request + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def state(self):
        cells, x, y, focus, runs, inputs = self.ask("state").split()
        return {"cells": cells, "x": int(x), "y": int(y), "focus": focus,
                "runs": int(runs), "enabled": inputs == "enabled"}

    def settled(self, seconds=1.0, timeout=60):
        """The state once it has stayed the same for `seconds`."""
        last = self.state()
        since = time.monotonic()
        deadline = since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.state()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= seconds:
                return now
        raise RuntimeError("the window did not settle")

    def centre(self, name):
        """Where the control `name` is, in the window at scroll position 0, 0."""
        x, y = self.ask("centre " + name).split()
        return int(x), int(y)

    def keys(self, *keys):
        self.display.xdotool("key", "--window", self.window, "--delay", "30", *keys)

    def move_to(self, place):
        self.display.xdotool("mousemove", "--window", self.window, *map(str, place))


def expected_after_one_run(batch, puzzle, env):
    out = subprocess.run([batch], input=puzzle + "\n", env=env, check=True,
                         capture_output=True, text=True).stdout
    return out.split()[0]


def scenario(display, arguments):
    probe = Probe(display, arguments.probe)
    for name in ("startknop", "stopknop", "opnieuwknop"):
        CENTRES[name] = probe.centre(name)
    state = probe.settled()
    check(state["focus"] == "Edit1" and state["cells"] == "." * 81,
          "the window starts empty with the focus in Edit1")

    # Typing: dead keys and Compose go through the input method.
    probe.keys("dead_acute", "e")
    check(probe.settled(0.3)["cells"][0] == ".", "dead acute, e leaves Edit1 empty")
    probe.keys("Multi_key", "1", "2")
    check(probe.settled(0.3)["cells"][0] == ".", "Compose 1 2 leaves Edit1 empty")
    probe.keys("dead_circumflex", "a", "7")
    check(probe.settled(0.3)["cells"][0] == "7", "dead circumflex, a, 7 leaves a 7")
    probe.keys("BackSpace")
    check(probe.settled(0.3)["cells"][0] == ".", "Backspace empties Edit1")

    # Keys a one-line cell has no use for.
    probe.keys("Down", "Next", "Down", "Next")
    state = probe.settled(0.3)
    check((state["x"], state["y"], state["focus"]) == (0, 0, "Edit1"),
          "Down and Page Down in a cell leave the view and the focus, got %s" % state)

    # Return on the focused "starten", scrolled down to the done flags.
    probe.ask("enter " + EXAMPLE)
    probe.keys(*["Tab"] * 81)
    check(probe.settled(0.3)["focus"] == "startknop", "81 Tabs bring the focus to starten")
    probe.move_to((150, 200))
    display.xdotool("click", "--repeat", "10", "--delay", "20", "5")
    scrolled = probe.settled(0.3)
    check(scrolled["y"] > 0, "the wheel scrolls the window down, to y = %d" % scrolled["y"])
    probe.keys("Return")
    state = probe.settled()
    check(state["runs"] == 1 and state["cells"] == EXAMPLE_SOLVED,
          "Return on the focused starten solves the puzzle")
    check((state["x"], state["y"]) == (scrolled["x"], scrolled["y"]),
          "the view stays where it was scrolled: %s" % state)
    check(state["focus"] == "-" and state["enabled"],
          "after the run no control has the focus and the inputs are enabled")
    display.screenshot(probe.window, os.path.join(arguments.shots, "after-return.png"))
    probe.keys("Tab")
    check(probe.settled(0.3)["focus"] == "Edit1", "Tab then goes to Edit1")

    # A burst of clicks while a run holds the window.
    probe.move_to((150, 200))
    display.xdotool("click", "--repeat", "10", "--delay", "20", "4")
    check(probe.settled(0.3)["y"] == 0, "the wheel scrolls back to the top")
    probe.ask("enter " + EXPERT)
    runs = probe.state()["runs"]
    # A click every few milliseconds ("click" would wait 100 ms after each):
    # the one on "opnieuw" comes right after the first, inside its run (which
    # may take less than 10 ms).
    press = ["mousedown", "1", "mouseup", "1"]
    click = press + ["sleep", "0.01"]
    display.xdotool(
        "mousemove", "--window", probe.window, *map(str, CENTRES["startknop"]), *press,
        "mousemove", "--window", probe.window, *map(str, CENTRES["opnieuwknop"]), *click,
        "mousemove", "--window", probe.window, *map(str, CENTRES["startknop"]), *click * 10)
    state = probe.settled(2.0)
    expected = expected_after_one_run(arguments.batch, EXPERT, display.env)
    check(state["cells"] == expected and state["enabled"],
          "clicks during the run leave the board as one run leaves it:\n"
          "        %s, expected\n        %s" % (state["cells"], expected))
    print("        (%d runs for 11 clicks on starten)" % (state["runs"] - runs), flush=True)
    check(probe.process.poll() is None, "the program is still running")
    display.screenshot(probe.window, os.path.join(arguments.shots, "after-burst.png"))

    probe.move_to(CENTRES["stopknop"])
    display.xdotool("click", "1")
    check(probe.process.wait(timeout=30) == 0, "Stoppen ends the program normally")


def program(display, arguments):
    """The program itself: a long burst on an empty board, then Stoppen."""
    process = subprocess.Popen([arguments.program], env=display.env)
    window = display.window()
    display.xdotool("mousemove", "--window", window, *map(str, CENTRES["startknop"]),
                    "click", "--repeat", "300", "--delay", "1", "1")
    time.sleep(2)
    check(process.poll() is None, "the program survives 300 quick clicks on starten")
    display.screenshot(window, os.path.join(arguments.shots, "program.png"))
    display.xdotool("mousemove", "--window", window, *map(str, CENTRES["stopknop"]), "click", "1")
    check(process.wait(timeout=30) == 0, "the program ends on Stoppen with status 0")


def closed_output_streams(display, arguments):
    """Started with standard output and error closed, and given a style sheet
    that does not exist (Qt warns about it on standard error), the program shows
    its window and ends on Stoppen as ever."""
    def close_output():
        os.close(1)
        os.close(2)
    process = subprocess.Popen([arguments.program, "-stylesheet", "/nonexistent"],
                               env=display.env, preexec_fn=close_output)
    try:
        window = display.window()
    except subprocess.TimeoutExpired:
        window = None
    check(window is not None, "with standard output and error closed, the window shows")
    if window is None:
        process.kill()
        process.wait()
        return
    display.xdotool("mousemove", "--window", window, *map(str, CENTRES["stopknop"]), "click", "1")
    check(process.wait(timeout=30) == 0, "and the program ends on Stoppen with status 0")


def small_screen(display, arguments):
    """At a display scale of 2 a 1024 x 768 screen is 512 x 384: the window
    moves up just enough to fit, and keeps its left edge."""
    env = dict(display.env, QT_SCALE_FACTOR="2")
    process = subprocess.Popen([arguments.program], env=env)
    window = display.window()
    geometry = display.xdotool("getwindowgeometry", "--shell", window)
    place = dict(line.split("=") for line in geometry.split())
    x, y = int(place["X"]), int(place["Y"])
    width, height = int(place["WIDTH"]), int(place["HEIGHT"])
    check(x == 2 * 189 and y + height <= 768 and x + width <= 1024,
          "scaled twice, the window fits the screen: %dx%d at %d,%d" % (width, height, x, y))
    display.screenshot(window, os.path.join(arguments.shots, "scaled.png"))
    process.terminate()
    process.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--batch", required=True)
    parser.add_argument("--shots", required=True)
    arguments = parser.parse_args()
    status = missing_tools_status(
        "the on-screen scenario",
        [tool for tool in ("Xvfb", "xdotool", "setxkbmap", "xwd", "pnmtopng")
         if not shutil.which(tool)])
    if status is not None:
        return status
    os.makedirs(arguments.shots, exist_ok=True)
    sanitize_gui_processes()

    display = Display()
    try:
        scenario(display, arguments)
        program(display, arguments)
        closed_output_streams(display, arguments)
        small_screen(display, arguments)
    finally:
        display.close()
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
