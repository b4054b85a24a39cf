#!/usr/bin/env python3
"""A settings portal of the test's own on the session bus, for answers the real one never
gives: slow ones and ones of the wrong kind.

Usage: fake_portal.py MODE
  slow     answers every Read with "prefer dark" and a text scaling of 1.5, after 2 seconds,
           and writes "answered KEY" to its standard error then
  hostile  answers Read with values of the wrong types (text, a structure, a huge number),
           and emits SettingChanged with such values whenever it receives the method
           org.freedesktop.portal.Settings.Provoke (the test calls it)
Owns org.freedesktop.portal.Desktop; prints "ready" once it does.
"""
import sys

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Provoke"/>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.Settings"

mode = sys.argv[1]
loop = GLib.MainLoop()
node = Gio.DBusNodeInfo.new_for_xml(XML)
HOSTILE = {
    "color-scheme": GLib.Variant("s", "prefer-dark"),
    "text-scaling-factor": GLib.Variant("(sdd)", ("x", 1.5, 1e308)),
}


def wrapped(value):
    return GLib.Variant("(v)", (GLib.Variant("v", value),))


def on_call(connection, sender, path, iface, method, params, invocation):
    if method == "Read":
        namespace, key = params.unpack()
        if mode == "slow":
            value = GLib.Variant("u", 1) if key == "color-scheme" else GLib.Variant("d", 1.5)
            def answer():
                invocation.return_value(wrapped(value))
                print("answered %s" % key, file=sys.stderr, flush=True)
                return False
            GLib.timeout_add(2000, answer)
        else:
            invocation.return_value(wrapped(HOSTILE.get(key, GLib.Variant("t", 2**64 - 1))))
    elif method == "Provoke":
        for namespace, key, value in (
            ("org.freedesktop.appearance", "color-scheme", GLib.Variant("s", "prefer-dark")),
            ("org.freedesktop.appearance", "color-scheme", GLib.Variant("u", 4000000000)),
            ("org.freedesktop.appearance", "color-scheme", GLib.Variant("ai", [1, 1])),
            ("org.gnome.desktop.interface", "text-scaling-factor", GLib.Variant("d", float("nan"))),
            ("org.gnome.desktop.interface", "text-scaling-factor", GLib.Variant("s", "9")),
        ):
            connection.emit_signal(None, PATH, IFACE, "SettingChanged",
                                   GLib.Variant("(ssv)", (namespace, key, value)))
        invocation.return_value(None)


def on_bus(connection, name):
    connection.register_object(PATH, node.interfaces[0], on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *a: loop.quit())
loop.run()
