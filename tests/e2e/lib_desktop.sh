# Shared helpers for the end-to-end tests under other desktops' programs: a private session bus
# and KWin's X11 window manager. Source after lib.sh.

# A private runtime folder and session bus; exports XDG_RUNTIME_DIR and
# DBUS_SESSION_BUS_ADDRESS. The bus daemon is stopped by the shared clean-up.
desktop_start_bus() {
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  mkfifo "$E2E_TMP/bus-address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$E2E_TMP/bus-address" >"$E2E_TMP/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$E2E_TMP/bus-address" ||
    fail "no session bus: $(cat "$E2E_TMP/dbus.log")"
  export DBUS_SESSION_BUS_ADDRESS
}

# The name the running window manager gives itself (_NET_WM_NAME of its check window).
desktop_wm_name() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'
}

# Xvfb on a free display with kwin_x11 on a private session bus and private settings, without
# compositing (Xvfb has no OpenGL); exports DISPLAY. Returns once KWin manages the screen.
desktop_start_kwin() {
  command -v kwin_x11 >/dev/null || e2e_skip "kwin_x11 is not installed (package kwin-x11)"
  command -v dbus-daemon >/dev/null || e2e_skip "dbus-daemon is not installed"
  e2e_start_xvfb -screen 0 1024x768x24
  export DISPLAY=$E2E_XVFB_DISPLAY
  export XDG_CONFIG_HOME="$E2E_TMP/config"
  mkdir -p "$XDG_CONFIG_HOME"
  desktop_start_bus
  KWIN_COMPOSE=N kwin_x11 >"$E2E_TMP/kwin.log" 2>&1 &
  local wm=$!
  E2E_PIDS+=("$wm")
  kwin_up() {
    kill -0 "$wm" 2>/dev/null || fail "kwin_x11 ended: $(cat "$E2E_TMP/kwin.log")"
    [ "$(desktop_wm_name)" = KWin ]
  }
  e2e_poll "${E2E_START_SECONDS:-60}" kwin_up || fail "kwin_x11 did not start: $(cat "$E2E_TMP/kwin.log")"
}

# KWin's own view of the program's windows, as its task manager and window switcher take it:
# a line "caption|skipTaskbar|skipSwitcher|skipPager|transient" for each window of the process,
# read by a KWin script on the test's session bus (its print() goes to KWin's log).
desktop_kwin_windows() { # pid
  local name script marker
  name="datora_list_$RANDOM$RANDOM"
  script="$E2E_TMP/$name.js"
  marker="KWINLIST-$name"
  cat >"$script" <<EOF
var clients = workspace.clientList();
for (var i = 0; i < clients.length; i++) {
  var c = clients[i];
  if (c.pid == $1)
    print("$marker " + [c.caption, c.skipTaskbar, c.skipSwitcher, c.skipPager, c.transient].join("|"));
}
print("$marker-END");
EOF
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$script" string:"$name" >/dev/null ||
    fail "KWin did not take its script"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.start >/dev/null || fail "KWin did not start its script"
  e2e_poll 20 grep -q "$marker-END" "$E2E_TMP/kwin.log" || fail "KWin's script said nothing"
  sed -n "s/^.*$marker \(.*\)$/\1/p" "$E2E_TMP/kwin.log"
}

# GNOME's window manager as an X11 one on a fresh Xvfb, on a private session bus with private
# settings; skips the test where it cannot run there (it needs no GPU with the X11 backend,
# but some builds refuse without one), with its own words.
desktop_start_mutter() {
  command -v mutter >/dev/null || e2e_skip "mutter is not installed (package mutter)"
  command -v dbus-daemon >/dev/null || e2e_skip "dbus-daemon is not installed"
  e2e_start_xvfb -screen 0 1024x768x24
  export DISPLAY=$E2E_XVFB_DISPLAY
  export XDG_CONFIG_HOME="$E2E_TMP/config" GSETTINGS_BACKEND=keyfile
  mkdir -p "$XDG_CONFIG_HOME"
  desktop_start_bus
  mutter --x11 --replace >"$E2E_TMP/mutter.log" 2>&1 &
  local wm=$!
  E2E_PIDS+=("$wm")
  mutter_up() {
    kill -0 "$wm" 2>/dev/null ||
      e2e_skip "mutter cannot run as the X11 window manager here: $(tail -5 "$E2E_TMP/mutter.log")"
    [ "$(desktop_wm_name)" = Mutter ] || [ "$(desktop_wm_name)" = "GNOME Shell" ]
  }
  e2e_poll "${E2E_START_SECONDS:-60}" mutter_up ||
    e2e_skip "mutter did not take the screen: $(tail -5 "$E2E_TMP/mutter.log")"
}

# True when no override-redirect window (a window manager's popup, such as openbox's desktop
# name shown after a switch) is on the screen to cover part of a picture; one kept off the
# screen (a window manager's check window) covers nothing.
desktop_no_popups() {
  local w
  for w in $(xwininfo -root -children | awk '/^     0x/ {print $1}'); do
    xwininfo -id "$w" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /^  Width:/ {w = $2} /^  Height:/ {h = $2}
      /Map State: IsViewable/ {viewable = 1} /Override Redirect State: yes/ {popup = 1}
      END {exit !(viewable && popup && x + w > 0 && y + h > 0)}' && return 1
  done
  return 0
}
