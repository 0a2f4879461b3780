#!/usr/bin/env python3
"""The window on the desktops people run, each on its own virtual X display.

- A dark colour scheme (qt6ct's "darker"): the window follows it, but a digit
  typed into a green cell is dark on light, read from a screenshot.
- 640 x 480 under a window manager (openbox): the whole frame, title bar
  included, lies on the screen and the window keeps its size; scaled 3 times
  on 1024 x 768, the window is made only as large as the screen.
- 640 x 480 with no window manager, where a frame is announced on the window
  (_NET_FRAME_EXTENTS set with xprop, as a window manager sets it): the window
  moves just enough for that frame to lie on the screen, and only then.
- Wayland (Weston, on its X11 backend): a click on the maximise button that
  Qt's own title bar offers leaves the program running and its window as it
  was.

Run by hand on a machine that lacks one of the tools, it says which and exits
with 77 (skipped); under ./test.sh, which installs them all, that is a failure.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from onscreen import (check, failures, missing_tools_status, sanitize_gui_processes, start_xvfb,
                      stop, verdict, wait_for_window_manager)

# Centre of Edit1 in the window's coordinates, and the inside of the cell
# (within its sunken frame).
EDIT1 = (20, 38)
EDIT1_INSIDE = (8 + 3, 24 + 3, 8 + 25 - 3, 24 + 28 - 3)
MONEY_GREEN = (192, 220, 192)
WINDOW_SIZE = (310, 367)  # the inside of the window, scroll bars included

QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
NEEDED = {
    "Xvfb": "xvfb", "xdotool": "xdotool", "xwd": "x11-apps",
    "xwininfo": "x11-utils", "xprop": "x11-utils", "xwdtopnm": "netpbm",
    "pnmtopng": "netpbm", "openbox": "openbox", "weston": "weston",
}
NEEDED_FILES = {
    QT_PLUGINS + "/platformthemes/libqt6ct.so": "qt6ct",
    QT_PLUGINS + "/platforms/libqwayland-generic.so": "qt6-wayland",
    "/usr/share/qt6ct/colors/darker.conf": "qt6ct",
}

def missing_tools():
    missing = ["%s (%s)" % (tool, package) for tool, package in NEEDED.items()
               if shutil.which(tool) is None]
    missing += ["%s (%s)" % (path, package) for path, package in NEEDED_FILES.items()
                if not os.path.exists(path)]
    return missing


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a) + 0.05, luminance(b) + 0.05
    return max(la, lb) / min(la, lb)


class Image:
    """A screenshot as rows of RGB triples, from xwd through xwdtopnm."""

    def __init__(self, pnm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", pnm)
        if not header:
            raise RuntimeError("unexpected screenshot format: %r" % pnm[:20])
        self.width, self.height, maxval = (int(field) for field in header.groups())
        self.data = pnm[header.end():]
        if maxval > 255:  # two bytes a channel, the high one first
            self.data = bytes(self.data[i] * 255 // (maxval >> 8) if maxval >> 8 else 0
                              for i in range(0, len(self.data), 2))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


class Display:
    """Xvfb of the given size, with nothing else on it until asked."""

    def __init__(self, size, shots):
        self.server, name = start_xvfb(size)
        self.shots = shots
        self.home = tempfile.mkdtemp(prefix="vakkenwerk-desktops-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=name,
                        HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "WAYLAND_DISPLAY",
                     "QT_SCALE_FACTOR", "QT_STYLE_OVERRIDE"):
            self.env.pop(name, None)
        self.processes = []

    def start(self, command, env=None, **options):
        process = subprocess.Popen(command, env=env or self.env, **options)
        self.processes.append(process)
        return process

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, timeout=60,
                              capture_output=True, text=True).stdout

    def window(self):
        return self.run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                        "^Vakkenwerk$").split()[0]

    def grab(self, window="root", name=None):
        xwd = ["xwd", "-silent"] + (["-root"] if window == "root" else ["-id", window])
        image = subprocess.run(xwd, env=self.env, check=True, capture_output=True).stdout
        pnm = subprocess.run(["xwdtopnm"], input=image, check=True,
                             capture_output=True).stdout
        if name:
            png = subprocess.run(["pnmtopng"], input=pnm, check=True,
                                 capture_output=True).stdout
            path = os.path.join(self.shots, name)
            with open(path, "wb") as file:
                file.write(png)
            print("wrote   " + path, flush=True)
        return Image(pnm)

    def close(self):
        stop(self.processes)
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def dark_scheme(arguments):
    """qt6ct's "darker" scheme: white text on dark grey everywhere else."""
    display = Display((1024, 768), arguments.shots)
    try:
        config = os.path.join(display.env["XDG_CONFIG_HOME"], "qt6ct")
        os.makedirs(config)
        with open(os.path.join(config, "qt6ct.conf"), "w") as file:
            file.write("[Appearance]\n"
                       "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                       "custom_palette=true\n")
        env = dict(display.env, QT_QPA_PLATFORMTHEME="qt6ct")
        display.start([arguments.program], env=env)
        window = display.window()
        display.run("xdotool", "mousemove", "--window", window, *map(str, EDIT1),
                    "click", "1", "type", "5")
        time.sleep(0.5)
        shot = display.grab(window, "dark-scheme.png")
        face = shot.pixel(2, 2)
        check(luminance(face) < 0.1,
              "the window follows the dark scheme: its face is %s" % (face,))
        left, top, right, bottom = EDIT1_INSIDE
        inside = [shot.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]
        background = max(set(inside), key=inside.count)
        digit = min(inside, key=luminance)
        check(background == MONEY_GREEN, "Edit1 stays green: %s" % (background,))
        check(contrast(digit, background) >= 4.5 and luminance(digit) < luminance(background),
              "the 5 typed into Edit1 is dark on light: %s on %s, %.1f:1"
              % (digit, background, contrast(digit, background)))
    finally:
        display.close()


def frame_of(display, window):
    """The window manager's frame around `window`: x, y, width, height."""
    tree = display.run("xwininfo", "-tree", "-id", window)
    parent = next(line.split()[3] for line in tree.splitlines()
                  if line.strip().startswith("Parent window id"))
    return geometry_of(display, parent)


def geometry_of(display, window):
    info = display.run("xwininfo", "-id", window)
    value = {}
    for line in info.splitlines():
        key, _, rest = line.strip().partition(":")
        value[key] = rest.strip()
    return (int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"]),
            int(value["Width"]), int(value["Height"]))


def framed(display, window, timeout=20):
    """Waits until the window manager has framed the window and the program
    has settled; returns the frame's and the window's geometry."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        extents = display.run("xprop", "-id", window, "_NET_FRAME_EXTENTS")
        if "=" in extents:
            now = (frame_of(display, window), geometry_of(display, window))
            if now == last:
                return now
            last = now
        time.sleep(0.5)
    raise RuntimeError("the window manager did not frame the window")


def window_manager(arguments):
    """openbox, on a screen of 640 x 480 and on one scaled 3 times."""
    for size, scale in (((640, 480), None), ((1024, 768), "3")):
        display = Display(size, arguments.shots)
        try:
            display.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
            wait_for_window_manager(display.env)
            env = dict(display.env)
            if scale:
                env["QT_SCALE_FACTOR"] = scale
            display.start([arguments.program], env=env)
            window = display.window()
            (fx, fy, fw, fh), (x, y, width, height) = framed(display, window)
            what = "%dx%d at %d,%d in a frame of %dx%d at %d,%d on %dx%d" % (
                width, height, x, y, fw, fh, fx, fy, *size)
            if not scale:
                display.grab("root", "openbox-640x480.png")
                check(fx >= 0 and fy >= 0 and fx + fw <= size[0] and fy + fh <= size[1],
                      "the whole frame lies on the screen: " + what)
                check((width, height) == WINDOW_SIZE, "the window keeps its size: " + what)
            else:
                display.grab("root", "openbox-scaled-3.png")
                check(fx >= 0 and fy >= 0 and fx + fw <= size[0] and fy + fh <= size[1],
                      "scaled 3 times, the window and its frame are only as large as the "
                      "screen: " + what)
                check(width == 3 * WINDOW_SIZE[0] and height < 3 * WINDOW_SIZE[1],
                      "the window is shortened, not narrowed: " + what)
        finally:
            display.close()


def announced_frame(arguments):
    """No window manager: the frame is announced by hand, long after the window
    was shown, and nothing else happens to the window meanwhile. Only the
    announcement itself can move it."""
    display = Display((640, 480), arguments.shots)
    try:
        display.start([arguments.program])
        window = display.window()
        before = geometry_of(display, window)
        x, y, width, height = before
        # Laid out 189, 113 with 310 x 367: it fits the bare screen to the pixel.
        check(y + height <= 480, "unframed, the window is where it was laid out: %s" % (before,))
        time.sleep(1)  # the program has long settled
        # Left, right, top, bottom: openbox's title bar and borders.
        display.run("xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c",
                    "-set", "_NET_FRAME_EXTENTS", "1, 1, 23, 1")
        after = before
        deadline = time.monotonic() + 10
        while after == before and time.monotonic() < deadline:
            time.sleep(0.1)
            after = geometry_of(display, window)
        x, y, width, height = after
        check(x - 1 >= 0 and y - 23 >= 0 and x + width + 1 <= 640 and y + height + 1 <= 480
              and (width, height) == WINDOW_SIZE and after == (before[0], before[1] - 1,
                                                               *WINDOW_SIZE),
              "once the frame is announced, the window moves up by the pixel the frame's "
              "bottom border needs: %s, then %s" % (before, after))
    finally:
        display.close()


def changed_pixels(before, after, box):
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if before.pixel(x, y) != after.pixel(x, y))


def wayland(arguments):
    """Weston on its X11 backend; the program on Wayland, with the title bar
    that Qt draws itself, maximise button included."""
    display = Display((1024, 768), arguments.shots)
    try:
        socket = "vakkenwerk-%d" % os.getpid()
        log = open(os.path.join(arguments.shots, "weston.log"), "w")
        display.start(["weston", "--backend=x11-backend.so", "--width=800", "--height=600",
                       "--socket=" + socket, "--idle-time=0"], stdout=log, stderr=log)
        time.sleep(3)
        desktop = display.grab()
        env = dict(display.env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket)
        program = display.start([arguments.program], env=env)
        # The window is where the screen differs from the bare desktop (below
        # Weston's panel with its clock).
        box = None
        for _ in range(40):
            time.sleep(0.5)
            shot = display.grab()
            changed = [(x, y) for y in range(40, 600, 2) for x in range(0, 800, 2)
                       if shot.pixel(x, y) != desktop.pixel(x, y)]
            if changed:
                xs, ys = [p[0] for p in changed], [p[1] for p in changed]
                now = (min(xs), min(ys), max(xs) + 2, max(ys) + 2)
                if now == box:
                    break
                box = now
        check(box is not None and program.poll() is None,
              "the program shows its window on Weston: %s" % (box,))
        if box is None:
            return
        left, top, right, bottom = box
        # Away from the window, so that no button is lit when the shots are taken.
        park = ["mousemove", "790", "590"]
        # Weston follows the pointer only once it has entered Weston's window:
        # one mapped under a resting pointer is not told where it is, and a
        # click would land where Weston last saw it (its launcher, at 0,0).
        display.run("xdotool", "mousemove", "1000", "700", "sleep", "0.2", *park)
        time.sleep(0.5)
        before = display.grab("root", "weston-before.png")
        # Qt's title bar: close, maximise, minimise from the right, 18 pixels
        # wide, 5 apart, 8 from the edge, in a title bar 30 high.
        maximise = (right - 8 - 18 - 5 - 9, top + 15)
        display.run("xdotool", "mousemove", *map(str, maximise), "click", "1")
        time.sleep(2)
        display.run("xdotool", *park)
        time.sleep(0.5)
        after = display.grab("root", "weston-after-maximise.png")
        check(program.poll() is None, "the program keeps running after a click on maximise")
        # The text cursor in Edit1 may blink meanwhile; nothing else changes.
        inside = changed_pixels(before, after, (left, top, right, bottom))
        outside = changed_pixels(before, after, (0, 40, 800, 600)) - inside
        check(outside == 0 and inside <= 60,
              "the window stays as it was: %d pixels changed around it, %d in it"
              % (outside, inside))
    finally:
        display.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    arguments = parser.parse_args()
    status = missing_tools_status("the scenario on other desktops", missing_tools())
    if status is not None:
        return status
    os.makedirs(arguments.shots, exist_ok=True)
    sanitize_gui_processes()

    dark_scheme(arguments)
    window_manager(arguments)
    announced_frame(arguments)
    wayland(arguments)
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
