#!/usr/bin/env bash
# Datora native on Wayland, in a headless weston of its own, driven through AT-SPI (the
# compositor takes no input): the first caption, every button of the main window with the
# caption after it, the About window shown and hidden, the error box at the end of the range
# (its caption and text, its parent toplevel the main window), SIGTERM ending with 0; then "Exit"
# ending a second run with 0. The headless compositor has no seat, so no window is ever active:
# the error box belongs to the main window by the rule for that case.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/wayland_lib.sh"
app=$1

wl_start_weston --backend=headless-backend.so --width=1024 --height=768
a11y_start_buses

wl_start_program_at_the_end "$app"

wl_reader caption "Orlen's Datora" -- buttons

# Every stepping button, each followed by its caption.
press_and_expect() { # button, then the step as e2e_step_month/e2e_step_year take it
  "$2" "$3"
  wl_reader press main "$1" -- caption "$(e2e_caption)"
}
press_and_expect "Last Year" e2e_step_year -1
press_and_expect "Last Month" e2e_step_month -1
press_and_expect "Next Year" e2e_step_year +1
press_and_expect "Next Month" e2e_step_month +1
caption=$(e2e_caption)

# The About window: shown by its button, hidden by its own "Exit"; the program goes on.
wl_reader press main "About" -- shown "About Datora" -- press "About Datora" "Exit" -- \
  hidden "About Datora"

# One month past December 9999: the error box, over the main window, whose caption stays.
wl_reader press main "Next Month" -- \
  errorbox "Orlen's Datora" "Invalid argument to date encode." -- \
  parent "$E2E_TMP/wayland.log" "Orlen's Datora" "$caption" -- caption "$caption" -- \
  press "Orlen's Datora" "OK" -- hidden "Orlen's Datora"
# The window goes on working.
press_and_expect "Last Month" e2e_step_month -1

kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM on Wayland"

# A second run, ended by its "Exit".
wl_start_program_at_the_end "$app"
wl_reader caption "Orlen's Datora" -- press main "Exit"
e2e_expect_exit 0 "Exit on Wayland"
echo "PASS: captions, buttons, About, the error box and its parent, SIGTERM and Exit on Wayland"
