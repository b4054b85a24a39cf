#!/usr/bin/env bash
# The main window's buttons: each of the four steps by a click, by its letter alone, with Alt
# and in upper case, shown in the caption with the day clamped to the month; accelerators
# leaving the focus where it was, Space and Enter pressing the focused button; "&About" by
# click, letter and Alt showing the About window; "E&xit" by click ending the program with 0.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_program "$app"
main=$E2E_MAIN

# Buttons as placed in the main window's client area: left top width height.
last_year="8 208 70 40"
last_month="96 208 70 40"
next_year="184 208 70 40"
next_month="272 208 70 40"
about="352 208 65 41"
exit_button="352 168 65 33"

# Clicks a button or types keys, then follows the expected step and checks the caption.
step() { # click <button geometry> | key <keys>; then the step: month|year and +1|-1
  local how=$1 what=$2 kind=$3 delta=$4
  if [ "$how" = click ]; then
    # shellcheck disable=SC2086 # the geometry is four words
    e2e_click_control "$main" $what
  else
    xdotool key "$what"
  fi
  "e2e_step_$kind" "$delta"
  e2e_expect_caption "$main"
}

# The first step replaces the application title in the caption with the date.
step click "$last_year" year -1
step key l year -1
step key alt+l year -1
step click "$last_month" month -1
step key m month -1
step key alt+m month -1
step click "$next_year" year +1
step key n year +1
step key alt+n year +1
step key N year +1
step click "$next_month" month +1
step key h month +1
step key alt+h month +1
step key H month +1

# The focus stays on "Next Mont&h" after the accelerators: Space and Enter press it.
step key l year -1
step key space month +1
step key Return month +1
e2e_screenshot main_window
step key alt+m month -1

# "&About" by click, by its letter and with Alt; the About window's "E&xit" hides it again
# and leaves the main window's caption as it was.
for how in click a alt+a; do
  if [ "$how" = click ]; then
    # shellcheck disable=SC2086
    e2e_click_control "$main" $about
  else
    xdotool key "$how"
  fi
  about_window=$(e2e_wait_window_named "About Datora")
  e2e_wait_active "$about_window"
  e2e_click_control "$about_window" 304 200 113 49
  e2e_poll 20 e2e_is_hidden "$about_window" || fail "the About window stayed after its E&xit"
  e2e_wait_active "$main"
  e2e_caption_matches "$main" || fail "caption '$(xdotool getwindowname "$main")' after About"
done

# "E&xit" ends the program.
# shellcheck disable=SC2086
e2e_click_control "$main" $exit_button
e2e_expect_exit 0 "a click on E&xit"
echo "e2e_buttons: all checks passed"
