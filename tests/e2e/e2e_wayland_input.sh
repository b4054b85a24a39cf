#!/usr/bin/env bash
# Datora on Wayland with a real pointer and keyboard: weston's X11 backend in a private Xvfb,
# which takes what xdotool sends. The maximise box that Qt's window decoration draws although
# the main window has none, and weston's own maximise key: each ends with the window at its
# own size again. The decoration's minimise box takes the About window along, whether About or
# the main window is active; weston's window switcher brings the main window back, and About
# with it. The error box belongs to the active window (About), which is active again after it.
# SIGTERM ends the run with 0.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/wayland_lib.sh"
app=$1

command -v weston-debug >/dev/null || e2e_skip "weston-debug is not installed"

wl_start_xvfb
# --debug lets weston-debug read weston's scene graph: where each window is on the output.
wl_start_weston --backend=x11-backend.so --use-pixman --width=1000 --height=700 --debug
a11y_start_buses

wl_start_program_at_the_end "$app"
# A date in the caption, so that it differs from the error box's.
e2e_step_month -1
wl_reader caption "Orlen's Datora" -- active main -- press main "Last Month" -- \
  caption "$(e2e_caption)"
caption=$(wl_reader title)

e2e_poll 20 wl_has_view "$caption" || fail "weston shows no window '$caption'"
own=$(wl_view "$caption")
read -r left top right bottom <<<"$own"
main=$(wl_main_toplevel)
main_surface=$(wl_main_surface)

# Qt's decoration draws its boxes 18 pixels wide in the 30-pixel title bar, 8 pixels from the
# right edge and 5 apart: the maximise box's centre is 40 pixels in, the minimise box's 63.
expect_own_size() { # what asked for the maximise
  e2e_poll 20 wl_maximize_undone "$mark" "$main" ||
    fail "$1 left the main window maximised: $(wl_view "$caption")"
  e2e_poll 20 wl_view_is "$caption" "$own" ||
    fail "after $1 the main window is at $(wl_view "$caption"), expected $own"
}
wl_pointer_to $((right - 40)) $((top + 15)) "$main_surface"
mark=$(wl_mark)
wl_xdotool click 1
expect_own_size "the decoration's maximise box"
mark=$(wl_mark)
wl_xdotool key super+shift+m
expect_own_size "weston's maximise key"

# Minimising takes About along, whichever of the two is active; restoring brings it back, and
# About stays hidden until then.
about_below_main() {
  local about_top
  read -r _ about_top _ _ < <(wl_view "About Datora")
  # About lies over the main window's title bar: dragged to below the main window.
  wl_drag_window "About Datora" 0 $((bottom + 10 - about_top))
}
minimise_and_restore() { # the window that is active
  local mark
  wl_pointer_to $((right - 63)) $((top + 15)) "$main_surface"
  mark=$(wl_mark)
  wl_xdotool click 1
  e2e_poll 20 wl_view_gone "$caption" ||
    fail "with $1 active, the minimise box did not minimise the main window"
  wl_reader hidden "About Datora"
  wl_xdotool keydown super key Tab keyup super
  e2e_poll 20 wl_has_view "$caption" || fail "weston's switcher did not restore"
  wl_reader shown "About Datora" -- active "About Datora"
  wl_hidden_until_restored "$mark" "$main" "$main_surface" "About Datora" ||
    fail "with $1 active, About was shown again before the main window was restored"
}
wl_reader press main "About" -- shown "About Datora" -- active "About Datora"
about_below_main
wl_reader active "About Datora"
minimise_and_restore "About"
# Weston places the shown About anew.
e2e_poll 20 wl_has_view "About Datora" || fail "weston shows no window 'About Datora'"
about_below_main
wl_pointer_to $((left + 30)) $((top + 120)) "$main_surface"
wl_xdotool click 1
wl_reader active main
minimise_and_restore "the main window"

# One year past November 9999 while About is active: the box belongs to About.
wl_reader press main "Next Year" -- \
  errorbox "Orlen's Datora" "Invalid argument to date encode." -- \
  parent "$E2E_TMP/wayland.log" "Orlen's Datora" "About Datora" -- \
  press "Orlen's Datora" "OK" -- hidden "Orlen's Datora" -- active "About Datora" -- \
  caption "$(e2e_caption)"

kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM on Wayland"
echo "PASS: maximise undone, minimise with About, the error box over the active window"
