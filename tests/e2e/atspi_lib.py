"""What the AT-SPI readers of the end-to-end tests share: the program's node on the
accessibility bus, its shown windows by caption, the walk through its tree, its six buttons,
and failing with a message."""
import os
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def program_ended():
    """True when the program under test (E2E_APP_PID, set by the shell helpers) has ended."""
    pid = os.environ.get("E2E_APP_PID")
    if not pid:
        return False
    try:
        os.kill(int(pid), 0)
    except ProcessLookupError:
        return True
    except PermissionError:
        pass
    return False


def poll(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if program_ended():
            fail("the program ended while waiting: " + what)
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.1)


def find_app(seconds=20):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "datora":
                return app
        return None

    return poll("datora does not appear on the accessibility bus", probe, seconds)


def shown_windows(app, title):
    """The app's windows captioned title that are showing."""
    found = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == title and \
                window.getState().contains(pyatspi.STATE_SHOWING):
            found.append(window)
    return found


def descendants(node):
    """Every node under node, but not into a table: the calendar's cells are read by the
    table's own interface."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(child)


def check_buttons(node):
    """The main window's six buttons, by name, under node."""
    found = sorted(n.name for n in descendants(node) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    expected = sorted(["Last Year", "Last Month", "Next Year", "Next Month", "About", "Exit"])
    if found != expected:
        fail("buttons %s, expected %s" % (found, expected))
