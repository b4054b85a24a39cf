#!/usr/bin/env bash
# The real program in a real X server: start-up message without a display, the main window
# with its title and class, a day chosen with the keyboard and with the mouse shown in the
# caption, and a clean exit when the window is closed.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

# Without any display: one clear line, exit code 1, no plugin abort.
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$app" 2>&1)
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display the exit code is $code, expected 1"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "without a display it printed: $out"
case "$out" in *"no display"*xvfb-run*) ;; *) fail "unclear message without a display: $out" ;; esac

e2e_start_program "$app"
win=$E2E_MAIN
xprop -id "$win" WM_CLASS | grep -q '"datora"' || fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"
# The caption shows the application icon, 32 x 32.
xprop -id "$win" _NET_WM_ICON | grep -aq 'Icon (32 x 32)' || fail "no 32 x 32 window icon"
geometry=$(xdotool getwindowgeometry "$win")
case "$geometry" in *"Geometry: 427x273"*) ;; *) fail "client geometry: $geometry" ;; esac

e2e_wait_active "$win"

# Keyboard: a week later or earlier, whichever stays in this month.
if [ $((E2E_D + 7)) -le "$(e2e_days_in "$E2E_Y" "$E2E_M")" ]; then
  xdotool key --window "$win" Down
  E2E_D=$((E2E_D + 7))
else
  xdotool key --window "$win" Up
  E2E_D=$((E2E_D - 7))
fi
e2e_expect_caption "$win"

# Mouse: the 15th (or the 16th when the 15th is already selected). The calendar's client
# area starts 2 pixels inside its place at 112, 56; cells are 30 x 14 with 1-pixel lines.
target=$((E2E_D == 15 ? 16 : 15))
first_col=$(date -d "$(printf '%04d-%02d-01' "$E2E_Y" "$E2E_M")" +%w)
k=$((target - 1 + first_col))
e2e_click "$win" $((112 + 2 + (k % 7) * 31 + 15)) $((56 + 2 + (k / 7 + 1) * 15 + 7))
E2E_D=$target
e2e_expect_caption "$win"

# Closing the window ends the program with exit code 0.
# A real key stroke (not one sent to the window) so that the window manager sees it.
xdotool windowactivate --sync "$win" key alt+F4
e2e_expect_exit 0 "Alt+F4"
echo "e2e_startup: all checks passed"
