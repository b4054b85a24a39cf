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
  # Once the window has its size: two looks in a row the same.
  local view=""
  settled_view() {
    local now
    now=$(wl_view "Orlen's Datora")
    [ -n "$now" ] && [ "$now" = "$view" ] && return 0
    view=$now
    return 1
  }
  e2e_poll 30 settled_view || fail "the main window's view keeps changing: $view"
  read -r left top right bottom <<<"$view"
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_forget_pid "$E2E_APP_PID"
  echo "$((right - left)) $((bottom - top))"
}

read -r plain_width plain_height < <(view_size)
portal_set text-scaling-factor 1.5 1.5
# Run again (three times at most) until the portal's answers came in time.
for attempt in 1 2 3; do
  read -r width height < <(view_size)
  portal_answered_in_time "$E2E_TMP/wayland.log" && break
  [ "$attempt" -lt 3 ] || fail "the portal never answered in time: $(grep portal "$E2E_TMP/wayland.log")"
done
grep -q 'text scaling applied to the windows: 1.5$' "$E2E_TMP/wayland.log" ||
  fail "text scaling 1.5 not applied: $(grep 'text scaling' "$E2E_TMP/wayland.log")"
grown="$((width - plain_width)) $((height - plain_height))"
case "$grown" in "197 126" | "230 147") ;;
  *) fail "text scaling 1.5 grew the window by $grown (from $plain_width x $plain_height)" ;; esac
echo "PASS: text scaling 1.5 is followed on Wayland ($plain_width x $plain_height to $width x $height)"
