#!/usr/bin/env bash
# The settings portal's text scaling on Wayland, in a headless weston of its own: 1.5 makes
# the main window grow with its text height of 19 or 20 (427 x 273 becomes 624 x 399 or
# 657 x 420), since on Wayland no font density carries it; weston's own view of the window
# (its scene graph) gives the sizes, the frame Qt draws around the window being the same in
# both runs.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/wayland_lib.sh"
. "$here/lib_portal.sh"
app=$1
command -v weston-debug >/dev/null || e2e_skip "weston-debug is not installed"
portal_require

wl_start_weston --backend=headless-backend.so --width=1024 --height=768 --debug
portal_private_settings
a11y_start_buses
portal_start

# The width and height of the main window's view, from a run of its own.
view_size() {
  local left top right bottom
  wl_start_program "$app"
  e2e_poll 30 wl_has_view "Orlen's Datora" || fail "weston shows no main window"
  read -r left top right bottom < <(wl_view "Orlen's Datora")
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_forget_pid "$E2E_APP_PID"
  echo "$((right - left)) $((bottom - top))"
}

read -r plain_width plain_height < <(view_size)
portal_set text-scaling-factor 1.5 1.5
read -r width height < <(view_size)
grown="$((width - plain_width)) $((height - plain_height))"
case "$grown" in "197 126" | "230 147") ;;
  *) fail "text scaling 1.5 grew the window by $grown (from $plain_width x $plain_height)" ;; esac
echo "PASS: text scaling 1.5 is followed on Wayland ($plain_width x $plain_height to $width x $height)"
