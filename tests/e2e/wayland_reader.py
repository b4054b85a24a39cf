"""Drives Datora through AT-SPI where no input reaches it (a headless compositor), and reads
its Wayland traffic. Commands:
  buttons                      the main window's six buttons, by name
  press WINDOW BUTTON          the press action of a button of the window captioned WINDOW
                               ("main" for the main window)
  caption EXPECTED             waits until the main window's caption reads EXPECTED
  title                        prints the main window's caption
  shown WINDOW / hidden WINDOW waits until a window with that caption is shown / not shown
  active WINDOW                waits until that window is the active one
  errorbox CAPTION TEXT        waits for the alert with that caption and text
  parent LOG CAPTION OWNER     the toplevel captioned CAPTION was given, as its parent, the
                               toplevel that then read OWNER
Commands separated by "--" run in one start of the reader."""
import re
import sys

import pyatspi

from atspi_lib import check_buttons, descendants, fail, find_app, poll


def windows():
    app = find_app()
    # Each child asked for once: a window that goes meanwhile (the error box) reads as None.
    children = (app.getChildAtIndex(i) for i in range(app.childCount))
    return [child for child in children if child is not None]


def showing(window):
    states = window.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def main_window():
    def probe():
        for window in windows():
            if any(n.getRole() == pyatspi.ROLE_TABLE for n in descendants(window)):
                return window
        return None

    return poll("no main window (the one with the calendar)", probe)


def shown_windows(caption):
    return [w for w in windows() if w.name == caption and showing(w)]


def window_named(caption):
    if caption == "main":
        return main_window()
    found = poll("no window '%s' is shown; windows: %s" % (caption, describe()),
                 lambda: shown_windows(caption))
    if len(found) != 1:
        fail("%d windows '%s' are shown" % (len(found), caption))
    return found[0]


def describe():
    return ", ".join("%s '%s'%s" % (w.getRoleName(), w.name, "" if showing(w) else " (hidden)")
                     for w in windows())


def button(window, name):
    found = [n for n in descendants(window)
             if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name]
    if len(found) != 1:
        fail("%d buttons '%s' in '%s'" % (len(found), name, window.name))
    return found[0]


def press(caption, name):
    target = button(window_named(caption), name)
    action = target.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("button '%s' has no press action: %s" % (name, names))
    action.doAction(names.index("Press"))


def caption(expected):
    window = main_window()
    poll("the main window's caption reads '%s', expected '%s'" % (window.name, expected),
         lambda: window.name == expected)


def active(caption):
    window = window_named(caption)
    poll("window '%s' is not active; windows: %s" % (window.name, describe()),
         lambda: window.getState().contains(pyatspi.STATE_ACTIVE))


def errorbox(title, text):
    def probe():
        for window in windows():
            if window.getRole() == pyatspi.ROLE_ALERT and showing(window):
                return window
        return None

    box = poll("no error box appeared; windows: %s" % describe(), probe)
    if box.name != title:
        fail("the error box is captioned '%s', expected '%s'" % (box.name, title))
    texts = [n.name for n in descendants(box)]
    if text not in texts:
        fail("the error box reads %s, expected '%s'" % (texts, text))


def parent(log, title, owner):
    """The toplevel titled title was given as parent the toplevel then titled owner."""
    titles = {}
    parents = {}
    found = []
    create = re.compile(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
    retitle = re.compile(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)')
    reparent = re.compile(r"-> xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)")
    with open(log, errors="replace") as lines:
        for line in lines:
            m = create.search(line)
            if m:
                titles[m.group(1)] = None
                parents.pop(m.group(1), None)
                continue
            m = reparent.search(line)
            if m:
                parents[m.group(1)] = titles.get(m.group(2))
                continue
            m = retitle.search(line)
            if m:
                titles[m.group(1)] = m.group(2)
                if m.group(2) == title:
                    found.append(parents.get(m.group(1), "(none)"))
    if not found:
        fail("no toplevel titled '%s' in the Wayland traffic" % title)
    # The main window first reads the same title and has no parent: the last one is the box.
    if found[-1] is None or found[-1] == "(none)" or found[-1] != owner:
        fail("the toplevel '%s' was given the parent %s, expected '%s'" % (title, found[-1], owner))


def run(command, args):
    if command == "buttons":
        check_buttons(main_window())
    elif command == "press":
        press(*args)
    elif command == "caption":
        caption(*args)
    elif command == "title":
        print(main_window().name)
    elif command == "shown":
        window_named(*args)
    elif command == "hidden":
        poll("window '%s' is still shown" % args[0], lambda: not shown_windows(args[0]))
    elif command == "active":
        active(*args)
    elif command == "errorbox":
        errorbox(*args)
    elif command == "parent":
        parent(*args)
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    # Several commands, one after the other, separated by "--": one start of the reader.
    steps = [[]]
    for arg in sys.argv[1:]:
        if arg == "--":
            steps.append([])
        else:
            steps[-1].append(arg)
    for step in steps:
        run(step[0], step[1:])
