"""What the on-screen scenarios share: the boards of the test data, a virtual
X display, the sanitizers' settings for a GUI process, and the rule for a tool
that the machine lacks."""

import argparse
import os
import subprocess
import sys
import time

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data")
SKIPPED = 77


def read_boards(path):
    """The named boards of a data file: one a line, name then 81 cells."""
    boards = {}
    with open(path) as lines:
        for line in lines:
            if line.strip() and not line.startswith("#"):
                name, cells = line.split()
                boards[name] = cells
    return boards


WORKED_EXAMPLE = read_boards(os.path.join(DATA, "worked-example.txt"))


def start_xvfb(size=(1024, 768), **options):
    """Starts Xvfb on a display of its own choosing; returns the process and
    the display's name (":N")."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % size,
         "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL, **options)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def stop(processes):
    """Ends the processes a scenario started, the last started first."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def sanitize_gui_processes():
    """The sanitizers' settings for the GUI processes the scenarios start.

    A GUI process on X keeps a few bytes of libdbus until it exits; and
    libxkbcommon-x11 hands strndup a keymap name that is not terminated within
    its buffer, which the strict string checks take for an overflow."""
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    os.environ["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % suppressions
    asan = [option for option in os.environ.get("ASAN_OPTIONS", "").split(":")
            if option and not option.startswith("strict_string_checks")]
    os.environ["ASAN_OPTIONS"] = ":".join(asan + ["strict_string_checks=0"])


def missing_tools_status(what, missing):
    """None when nothing is missing; else says so and gives the exit status:
    skipped when run by hand, a failure under ./test.sh (VAKKENWERK_NO_SKIP),
    which installs every tool."""
    if not missing:
        return None
    if os.environ.get("VAKKENWERK_NO_SKIP"):
        print("FAILED: %s needs %s" % (what, ", ".join(missing)), flush=True)
        return 1
    print("SKIP: %s needs %s (./test.sh installs it)" % (what, ", ".join(missing)),
          flush=True)
    return SKIPPED


# The checks of a scenario that failed, in the order made.
failures = []


def check(condition, what):
    """Says whether the check holds, and counts it in `failures` if not."""
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    if not condition:
        failures.append(what)


def verdict(failures):
    """The exit status of a scenario whose failed checks are `failures`."""
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


def wait_for_window_manager(env, timeout=60):
    """Returns once a window manager manages the screen (it names its check
    window on the root): openbox may never map a window asked for while it
    starts up."""
    deadline = time.monotonic() + timeout
    while "window id" not in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
            capture_output=True, text=True).stdout:
        if time.monotonic() > deadline:
            raise RuntimeError("the window manager did not start")
        time.sleep(0.1)


def find_application(pyatspi, timeout=30):
    """The program's application object on the accessibility bus, once it is
    there (a client in a process of its own on the buses calls this)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == "vakkenwerk":
                return app
        time.sleep(0.2)
    raise RuntimeError("vakkenwerk is not on the accessibility bus")


def scenario_main(doc, what, missing_tools, client, scenario, session_class, sanitize=False,
                  options=()):
    """The main() of a scenario on the accessibility bus. With "--client ...",
    runs `client` with the rest of the command line (the scenario starts its
    clients so, each in a process of its own); otherwise reads --program (and
    `options`: (flag, help) pairs), skips when a tool is missing, starts a
    `session_class` session and runs `scenario(session, arguments)` in it.
    Gives the exit status."""
    if len(sys.argv) > 1 and sys.argv[1] == "--client":
        return client(sys.argv[2:])
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--program", required=True)
    for flag, text in options:
        parser.add_argument(flag, help=text)
    arguments = parser.parse_args()

    status = missing_tools_status(what, missing_tools())
    if status is not None:
        return status
    if sanitize:
        sanitize_gui_processes()
    session = session_class()
    try:
        scenario(session, arguments)
    finally:
        session.close()
    return verdict(failures)
