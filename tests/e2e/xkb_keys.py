"""Keys of the X server on $DISPLAY pressed in a locked layout group, which xdotool cannot
do: xdotool locks the first group for every key it sends by keycode.

    xkb_keys.py group N        lock group N (0 is the first layout) and wait until it holds
    xkb_keys.py press CODE...  press the keys of these X keycodes in order, release them in
                               reverse: "press 64 46" is Alt+L on any layout
    xkb_keys.py serve          one such command a line from stdin, each answered by a line
                               on stdout: "ok", or what went wrong (one start for many keys)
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


class Keys:
    def __init__(self):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = xtst = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbState)]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")

    def group(self, group):
        if not self.x11.XkbLockGroup(self.display, XKB_USE_CORE_KBD, group):
            raise RuntimeError("XkbLockGroup was refused")
        self.x11.XSync(self.display, 0)
        state = XkbState()
        deadline = time.monotonic() + 10
        while True:
            self.x11.XkbGetState(self.display, XKB_USE_CORE_KBD, ctypes.byref(state))
            if state.locked_group == group:
                return
            if time.monotonic() > deadline:
                raise RuntimeError("group %d is not locked (locked: %d)"
                                   % (group, state.locked_group))
            time.sleep(0.05)

    def press(self, codes):
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)

    def run(self, words):
        if len(words) == 2 and words[0] == "group":
            self.group(int(words[1]))
        elif len(words) >= 2 and words[0] == "press":
            self.press([int(code) for code in words[1:]])
        else:
            raise RuntimeError("usage: group N | press CODE... | serve")


def main(argv):
    try:
        keys = Keys()
        if argv == ["serve"]:
            for line in sys.stdin:
                try:
                    keys.run(line.split())
                    print("ok", flush=True)
                except (RuntimeError, ValueError) as error:
                    print(error, flush=True)
        else:
            keys.run(argv)
    except (RuntimeError, ValueError) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
