"""Prints the geometry of one window of Datora as read through AT-SPI: one line for the window
(its client size) and one for every node under it that is showing, with its role, its name
and its rectangle relative to the window. The calendar's table is named by its month, which
the locale spells, so it is listed by its role alone.

    geometry_reader.py PID WINDOW_TITLE
"""
import sys

import pyatspi

from atspi_lib import descendants, fail, poll, shown_windows


def app_of(pid):
    # By its process: an earlier run's node may linger on the bus for a moment.
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    return poll("process %d does not appear on the accessibility bus" % pid, probe)


def window_named(app, title):
    return poll("no showing window '%s' on the accessibility bus" % title,
                lambda: shown_windows(app, title))[0]


def extents(node, origin=(0, 0)):
    # Screen coordinates: Qt's window coordinates give no width and height, but the right
    # and bottom edges less the window's corner.
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return "%d,%d %dx%d" % (box.x - origin[0], box.y - origin[1], box.width, box.height)


def main(pid, title):
    window = window_named(app_of(pid), title)
    box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("window %dx%d" % (box.width, box.height))
    lines = []
    for node in descendants(window):
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        role = node.getRoleName().replace(" ", "-")
        name = "" if node.getRole() == pyatspi.ROLE_TABLE else node.name
        lines.append("%s '%s' %s" % (role, name, extents(node, (box.x, box.y))))
    if not any(line.startswith("push-button") for line in lines):
        fail("no button under window '%s'" % title)
    print("\n".join(lines))


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2])
