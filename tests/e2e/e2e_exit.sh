#!/usr/bin/env bash
# Every way of ending the program, each with the About window open and each ending the
# process with exit code 0: the main window's E&xit button, its close box, Alt+F4, the
# letter x alone and with Alt, and the signals SIGTERM and SIGHUP.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_x

# Starts the program and opens the About window; with "front", the main window is then
# clicked to the front, the About window staying open behind it.
start_with_about() {
  e2e_start_app "$app"
  main=$(e2e_wait_window)
  xdotool windowactivate --sync "$main" key a
  about=$(e2e_wait_window_named "About Datora")
  e2e_wait_active "$about"
  if [ "${1:-}" = front ]; then
    e2e_click "$main" 20 150
    e2e_wait_active "$main"
    e2e_is_viewable "$about" || fail "the About window went away"
  fi
}

start_with_about front
e2e_click_control "$main" 352 168 65 33
e2e_expect_exit 0 "a click on E&xit"

start_with_about front
e2e_click_close_box "$main"
e2e_expect_exit 0 "a click on the close box"

for keys in alt+F4 x alt+x; do
  start_with_about front
  xdotool key "$keys"
  e2e_expect_exit 0 "the key $keys"
done

for signal in TERM HUP; do
  start_with_about
  kill "-$signal" "$E2E_APP_PID"
  e2e_expect_exit 0 "SIG$signal"
done
echo "e2e_exit: all checks passed"
