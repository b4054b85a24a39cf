"""Reads Datora through AT-SPI: 'read' checks the tree, 'step' presses keys and checks the focus
events that follow."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_lib import check_buttons, descendants, fail, find_app


def find_table(app):
    tables = [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_TABLE]
    if len(tables) != 1:
        fail("%d tables, expected the calendar alone" % len(tables))
    return tables[0]


def check_depth(app):
    """Each button lies in the window's client area, the one unnamed level under the window:
    a window whose controls fit has no scroll area between."""
    for node in descendants(app):
        if node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            continue
        client = node.parent
        window = client.parent if client is not None else None
        if client is None or client.name or window is None or \
                window.getRole() != pyatspi.ROLE_FRAME:
            path = []
            while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
                path.append("%s '%s'" % (node.getRoleName(), node.name))
                node = node.parent
            fail("a button not right under its window's client area: " + " < ".join(path))


def read(month, day, weekday):
    app = find_app(10)
    check_buttons(app)
    check_depth(app)
    table = find_table(app)
    check_name("table", table.name, month)
    grid = table.queryTable()
    # The weeks are the rows; the first 7 children are the column headers.
    if (grid.nRows, grid.nColumns) != (6, 7):
        fail("the table has %d rows and %d columns" % (grid.nRows, grid.nColumns))
    selected = [i for i in range(table.childCount)
                if table.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
    if len(selected) != 1:
        fail("selected cells %s, expected one" % selected)
    index = selected[0]
    row, column = divmod(index - 7, 7)
    cell = grid.getAccessibleAt(row, column)
    if cell.getRole() != pyatspi.ROLE_TABLE_CELL or not grid.isSelected(row, column):
        fail("cell (%d, %d) is no selected table cell" % (row, column))
    if (grid.getRowAtIndex(index), grid.getColumnAtIndex(index)) != (row, column):
        fail("child %d is in row %d, column %d, expected %d, %d" % (
            index, grid.getRowAtIndex(index), grid.getColumnAtIndex(index), row, column))
    check_name("selected cell", cell.name, day)
    if not cell.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the selected cell is not focused")
    header = grid.getColumnHeader(column)
    if header is None or header.getRole() != pyatspi.ROLE_TABLE_COLUMN_HEADER:
        fail("column %d has no column header" % column)
    check_name("column header", header.name, weekday)


def round_trip(table):
    """A call the program answers from its event loop: whatever it sent before, it has sent."""
    table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def step(keys, month, day):
    app = find_app(10)
    table = find_table(app)
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
            focused.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # The registry tells the program of the listener before it answers the registration, so
    # the program has heard of it when it answers a call made after that.
    round_trip(table)
    subprocess.run(["xdotool", "key", keys], check=True)
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 10
    while not focused and time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)
    # Any further focus event the key brings was sent before the program answers a later call;
    # twice, for one that its event loop posts on.
    for _ in range(2):
        round_trip(table)
        while context.pending():
            context.iteration(False)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    if len(focused) != 1:
        fail("focus events for cells %s after %s, expected one" % (focused, keys))
    check_name("newly focused cell", focused[0], day)
    check_name("table", table.name, month)


def check_name(what, name, expected):
    if name != expected:
        fail("%s reads '%s', expected '%s'" % (what, name, expected))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "read":
        read(*sys.argv[2:5])
    elif command == "step":
        step(*sys.argv[2:5])
