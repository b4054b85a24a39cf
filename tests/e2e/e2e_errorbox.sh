#!/usr/bin/env bash
# The error box, reached with the keyboard at the start of the calendar's range: "Last Year"
# down to year 1 and on (nothing more happens there), "Last Month" down to January of year 1,
# and one more "Last Month": a modal box captioned with the application title, over the
# main window, which ignores clicks meanwhile; Enter dismisses it, the date and the caption
# stay, the main window is active and usable again.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_program "$app"
main=$E2E_MAIN

# Three presses more than there are years before this one; the spare ones meet year 1,
# where "Last Year" does nothing, and "&Next Year" then answers at once, so no box came up.
presses=$((E2E_Y - 1 + 3))
xdotool key --delay 0 --repeat "$presses" --repeat-delay 0 l
for _ in $(seq 2 "$E2E_Y"); do e2e_step_year -1; done
e2e_expect_caption "$main" 120
xdotool key n
e2e_step_year +1
e2e_expect_caption "$main"
xdotool key l
e2e_step_year -1
e2e_expect_caption "$main"
[ "$(xdotool search --pid "$E2E_APP_PID" --onlyvisible | wc -l)" -eq 1 ] ||
  fail "windows other than the main one are open in year 1"

while [ "$E2E_M" -gt 1 ]; do
  xdotool key m
  e2e_step_month -1
  e2e_expect_caption "$main"
done
caption=$(xdotool getwindowname "$main")

xdotool key m
box=$(e2e_wait_window_named "Orlen's Datora")
[ "$box" != "$main" ] || fail "the main window took the application title"
e2e_wait_active "$box"
case "$(xprop -id "$box" _NET_WM_STATE)" in *_NET_WM_STATE_MODAL*) ;;
  *) fail "the error box is not modal: $(xprop -id "$box" _NET_WM_STATE)" ;; esac
case "$(xprop -id "$box" _NET_WM_WINDOW_TYPE)" in *_NET_WM_WINDOW_TYPE_DIALOG*) ;;
  *) fail "the error box is no dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)" ;; esac
# Its owner is the main window itself (not only the program's group leader).
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # *//p')
[ -n "$owner" ] && [ $((owner)) -eq "$main" ] ||
  fail "the error box's owner is '$owner', not the main window $main"
[ "$(e2e_group_leader "$box")" = "$(e2e_group_leader "$main")" ] ||
  fail "the error box is outside the program's window group"
e2e_above "$box" "$main" || fail "the error box is behind the main window"
e2e_title_is "$main" "$caption" || fail "the failed step changed the caption"
e2e_screenshot error_box

# While the box is open, a click on "Next Mont&h" does nothing.
e2e_click_control "$main" 272 208 70 40
xdotool windowactivate --sync "$box"
xdotool key Return
e2e_poll 20 e2e_is_hidden "$box" || fail "Enter did not dismiss the error box"
e2e_wait_active "$main"
e2e_title_is "$main" "$caption" ||
  fail "caption '$(xdotool getwindowname "$main")' after the box, expected '$caption'"

# The window goes on working, from the date it had.
xdotool key h
e2e_step_month +1
e2e_expect_caption "$main"

xdotool key x
e2e_expect_exit 0 "the key x"
echo "e2e_errorbox: all checks passed"
