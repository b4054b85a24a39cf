"""Reads Datora's windows through AT-SPI.

    languages_reader.py window TITLE ENTRY...
        the shown window captioned TITLE holds exactly these buttons ("name|key binding of
        the press action") and labels ("name"), in any order
    languages_reader.py box TITLE TEXT OK
        the error box captioned TITLE shows TEXT and one button OK
"""
import sys

import pyatspi

from atspi_lib import descendants, fail, find_app, poll, shown_windows

LABELS = (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)


def shown_of_roles(title, roles):
    return [w for w in shown_windows(find_app(10), title) if w.getRole() in roles]


def the_window(title, roles):
    windows = poll("no shown window '%s' on the accessibility bus" % title,
                   lambda: shown_of_roles(title, roles))
    if len(windows) != 1:
        fail("%d shown windows '%s'" % (len(windows), title))
    return windows[0]


# Marks of direction that Qt may write into a binding under a right-to-left language
# ("Alt+\u202aק"), which a reader does not speak.
DIRECTION_MARKS = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e"
                                         "\u2066\u2067\u2068\u2069"))


def key_binding(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.getKeyBinding(i).translate(DIRECTION_MARKS)
    fail("button '%s' has no press action" % button.name)


def window(title, expected):
    node = the_window(title, (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG))
    found = []
    for child in descendants(node):
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            found.append("%s|%s" % (child.name, key_binding(child)))
        elif child.getRole() in LABELS:
            found.append(child.name)
    if sorted(found) != sorted(expected):
        fail("window '%s' reads\n  %s\nexpected\n  %s" % (
            title, "\n  ".join(sorted(found)), "\n  ".join(sorted(expected))))


def box(title, text, ok):
    node = the_window(title, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG))
    nodes = list(descendants(node))
    labels = [n.name for n in nodes if n.getRole() in LABELS and n.name]
    buttons = [n.name for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if text not in labels:
        fail("the error box reads %s, expected '%s'" % (labels, text))
    if buttons != [ok]:
        fail("the error box's buttons are %s, expected ['%s']" % (buttons, ok))


if __name__ == "__main__":
    if sys.argv[1] == "window":
        window(sys.argv[2], sys.argv[3:])
    elif sys.argv[1] == "box":
        box(*sys.argv[2:5])
