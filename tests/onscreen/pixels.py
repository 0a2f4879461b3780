#!/usr/bin/env python3
"""The window's pixels against reference pictures, on a virtual X display.

vakkenwerk-screenshots, on Xvfb, takes what the X server shows of the window
at start and after solving the worked example, scrolled to the top left, to
the candidates at the top right, to the bottom right corner and to the done
flags, and once while a run holds the window. Each picture must equal, pixel
by pixel, the one in tests/data/pixels/, made the same way by a build whose
check boxes were each a widget of its own (QCheckBox). A picture that differs
is kept beside the reference, with the number of pixels that differ and the
first of them.

Exits 77 (skipped) when a tool it needs is missing.
"""

import argparse
import os
import shutil
import subprocess
import sys

from onscreen import (DATA, check, failures, missing_tools_status, sanitize_gui_processes,
                      start_xvfb, stop, verdict)

REFERENCE = os.path.join(DATA, "pixels")
NEEDED = {"Xvfb": "xvfb", "pngtopnm": "netpbm"}

def pixels(path):
    """Width, height and the RGB bytes of a PNG, through netpbm."""
    ppm = subprocess.run(["pngtopnm", path], check=True, capture_output=True).stdout
    # "P6 <width> <height> <maximum>" and one whitespace character, then the
    # pixels (netpbm writes no comments).
    fields = ppm.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        raise RuntimeError("%s: not an 8-bit RGB picture" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][-3 * width * height:]


def compare(shot, reference):
    """None when the pictures are equal; else what differs."""
    width, height, shown = pixels(shot)
    want_width, want_height, wanted = pixels(reference)
    if (width, height) != (want_width, want_height):
        return "%dx%d, not %dx%d" % (width, height, want_width, want_height)
    if shown == wanted:
        return None
    differing = [i // 3 for i in range(0, len(shown), 3) if shown[i:i + 3] != wanted[i:i + 3]]
    first = differing[0]
    return "%d pixel(s) differ, the first at (%d, %d): %s, not %s" % (
        len(differing), first % width, first // width,
        tuple(shown[3 * first:3 * first + 3]), tuple(wanted[3 * first:3 * first + 3]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--screenshots", required=True, help="vakkenwerk-screenshots")
    parser.add_argument("--shots", required=True, help="folder for the pictures taken")
    arguments = parser.parse_args()

    missing = sorted({package for tool, package in NEEDED.items() if not shutil.which(tool)})
    status = missing_tools_status("the pixel comparison", missing)
    if status is not None:
        return status
    sanitize_gui_processes()
    shutil.rmtree(arguments.shots, ignore_errors=True)
    os.makedirs(arguments.shots)

    processes = []
    try:
        server, display = start_xvfb(size=(1024, 768))
        processes.append(server)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        taken = subprocess.run([arguments.screenshots, arguments.shots], env=env, timeout=120,
                               capture_output=True, text=True)
        check(taken.returncode == 0, "the pictures are taken: " + taken.stderr.strip())
    finally:
        stop(processes)

    references = sorted(name for name in os.listdir(REFERENCE) if name.endswith(".png"))
    check(len(references) == 9, "nine reference pictures")
    for name in references:
        shot = os.path.join(arguments.shots, name)
        if not os.path.exists(shot):
            check(False, name + " was taken")
            continue
        difference = compare(shot, os.path.join(REFERENCE, name))
        check(difference is None, name + (": " + difference if difference else " is unchanged"))
    return verdict(failures)


if __name__ == "__main__":
    sys.exit(main())
