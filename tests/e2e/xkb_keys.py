"""Keys of the X server on $DISPLAY pressed in a locked layout group, which xdotool cannot
do: xdotool locks the first group for every key it sends by keycode.

    xkb_keys.py group N        lock group N (0 is the first layout) and wait until it holds
    xkb_keys.py press CODE...  press the keys of these X keycodes in order, release them in
                               reverse: "press 64 46" is Alt+L on any layout
"""
import ctypes
import sys
import time

XKB_USE_CORE_KBD = 0x100


class XkbState(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte),
                ("base_group", ctypes.c_ushort), ("latched_group", ctypes.c_short),
                ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte),
                ("compat_state", ctypes.c_ubyte), ("grab_mods", ctypes.c_ubyte),
                ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def main(argv):
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
    x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbState)]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                       ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display")
    if len(argv) == 2 and argv[0] == "group":
        group = int(argv[1])
        if not x11.XkbLockGroup(display, XKB_USE_CORE_KBD, group):
            fail("XkbLockGroup was refused")
        x11.XSync(display, 0)
        state = XkbState()
        deadline = time.monotonic() + 10
        while True:
            x11.XkbGetState(display, XKB_USE_CORE_KBD, ctypes.byref(state))
            if state.locked_group == group:
                break
            if time.monotonic() > deadline:
                fail("group %d is not locked (locked: %d)" % (group, state.locked_group))
            time.sleep(0.05)
    elif len(argv) >= 2 and argv[0] == "press":
        codes = [int(code) for code in argv[1:]]
        for code in codes:
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
        for code in reversed(codes):
            xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XSync(display, 0)
    else:
        fail("usage: xkb_keys.py group N | press CODE...")
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main(sys.argv[1:])
