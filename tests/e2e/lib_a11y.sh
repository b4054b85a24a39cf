# Shared helpers for the end-to-end tests that read the program through AT-SPI: a private
# session bus with its own accessibility bus. Source after lib.sh.

A11Y_PYTHON=/usr/bin/python3
A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher

# Skips the test when the bus daemons or the Python bindings are missing.
a11y_require() {
  "$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null || e2e_skip "python3-pyatspi is not installed"
  command -v dbus-daemon >/dev/null || e2e_skip "dbus-daemon is not installed"
  [ -x "$A11Y_LAUNCHER" ] || e2e_skip "at-spi2-core is not installed"
}

# The bus daemons' own children (the accessibility bus and its registry) normally end with them;
# any still running after the shared clean-up is stopped by its id, if that id still names the
# same process (its start time unchanged).
a11y_descendants() { # prints "pid start-time" of every descendant
  local pid child
  for pid in "$@"; do
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null || true); do
      a11y_descendants "$child"
      echo "$child $(a11y_start_time "$child")"
    done
  done
}
a11y_start_time() { awk '{print $22}' /proc/"$1"/stat 2>/dev/null || true; }
a11y_cleanup() {
  local leftovers pid start
  leftovers=$(a11y_descendants "${A11Y_PIDS[@]:-}")
  e2e_cleanup
  while read -r pid start; do
    if [ -n "$pid" ] && [ "$(a11y_start_time "$pid")" = "$start" ]; then
      kill "$pid" 2>/dev/null || true
    fi
  done <<<"$leftovers"
}
A11Y_PIDS=()
trap a11y_cleanup EXIT

# A private runtime folder (unless the test has made it already, as the Wayland session
# does), a private session bus and the accessibility bus launcher on it; exports
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS and waits until the accessibility bus is there.
a11y_start_buses() {
  if [ "${XDG_RUNTIME_DIR:-}" != "$E2E_TMP/runtime" ]; then
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
  mkfifo "$E2E_TMP/bus-address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  A11Y_PIDS+=($!)
  read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$E2E_TMP/bus-address" ||
    fail "no session bus: $(cat "$E2E_TMP/dbus.log")"
  export DBUS_SESSION_BUS_ADDRESS
  "$A11Y_LAUNCHER" --launch-immediately --a11y=1 >"$E2E_TMP/launcher.log" 2>&1 &
  E2E_PIDS+=($!)
  A11Y_PIDS+=($!)
  "$A11Y_PYTHON" - <<'EOF' || fail "the accessibility bus launcher did not start"
import sys
import time
from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for _ in range(200):
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                          Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    if owned:
        sys.exit(0)
    time.sleep(0.05)
sys.exit(1)
EOF
}
