#!/usr/bin/env bash
# The two windows as the desktop sees them: where they open, their class, process and window
# group, the main window's missing maximise box; the About window opening over the main
# window and coming to the front again, hidden by its E&xit button (click, letter, Alt, Enter),
# by Alt+F4 and by its close box while the program runs on, coming back where it was moved to;
# minimising the main window taking both off the screen and restoring it bringing both back.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_program "$app"
main=$E2E_MAIN

# Motif hints (flags 0x3: functions and decorations given): functions bit 0x10 and
# decorations bit 0x40 stand for the maximise box, functions 0x08 and decorations 0x20 for
# the minimise box. Prints which of the two boxes the window asks for: "minimise maximise".
boxes_of() {
  local flags functions decorations
  read -r flags functions decorations _ < <(e2e_prop "$1" _MOTIF_WM_HINTS | sed 's/,//g')
  [ $((flags & 3)) -eq 3 ] || fail "Motif hints of $1 name no functions and decorations: $flags"
  echo "$(((functions & 0x08) && (decorations & 0x20))) $(((functions & 0x10) && (decorations & 0x40)))"
}
[ "$(boxes_of "$main")" = "1 0" ] || fail "main window boxes (minimise maximise): $(boxes_of "$main")"

xdotool key a
about=$(e2e_wait_window_named "About Datora")
e2e_wait_active "$about"
e2e_above "$about" "$main" || fail "the About window opened behind the main window"
e2e_screenshot about_window

# Both windows: the stored places (outer corner) and client sizes, one class, one process and
# one window group; neither is transient for the other.
[ "$(e2e_frame_origin "$main")" = "130 76" ] || fail "main window at $(e2e_frame_origin "$main")"
[ "$(e2e_frame_origin "$about")" = "177 80" ] || fail "About window at $(e2e_frame_origin "$about")"
case "$(xdotool getwindowgeometry "$about")" in *"Geometry: 426x273"*) ;;
  *) fail "About client geometry: $(xdotool getwindowgeometry "$about")" ;; esac
leader=$(e2e_group_leader "$main")
[ $((${leader:-0})) -ne 0 ] || fail "the main window names no group leader"
for window in "$main" "$about"; do
  [ "$(e2e_prop "$window" WM_CLASS)" = '"datora", "datora"' ] ||
    fail "WM_CLASS of $window: $(e2e_prop "$window" WM_CLASS)"
  [ "$(e2e_prop "$window" _NET_WM_PID)" = "$E2E_APP_PID" ] ||
    fail "_NET_WM_PID of $window: $(e2e_prop "$window" _NET_WM_PID), expected $E2E_APP_PID"
  [ "$(e2e_group_leader "$window")" = "$leader" ] ||
    fail "group leader of $window: $(e2e_group_leader "$window"), expected $leader"
  case "$(xprop -id "$window" WM_TRANSIENT_FOR)" in *"not found"*) ;;
    *) fail "window $window is transient: $(xprop -id "$window" WM_TRANSIENT_FOR)" ;; esac
done
[ "$(boxes_of "$about")" = "1 1" ] || fail "About window boxes (minimise maximise): $(boxes_of "$about")"

# A click on the main window brings it to the front, the About window staying open behind;
# "a" there brings the same About window to the front again, active.
e2e_click "$main" 20 150
e2e_wait_active "$main"
e2e_poll 20 e2e_above "$main" "$about" || fail "the clicked main window stayed behind"
e2e_is_viewable "$about" || fail "the About window went away when the main window was clicked"
xdotool key a
[ "$(e2e_wait_window_named "About Datora")" = "$about" ] || fail "a second About window opened"
e2e_wait_active "$about"
e2e_poll 20 e2e_above "$about" "$main" || fail "the About window stayed behind"

# Each way of hiding it leaves the program running with the main window active, and the
# main window's caption untouched (the letters acted in the About window alone).
expect_hidden() { # how it was hidden
  e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed after $1"
  e2e_wait_active "$main"
  e2e_app_alive || fail "the program ended after $1"
  e2e_title_is "$main" "Orlen's Datora" || fail "main caption $(xdotool getwindowname "$main")"
}
show_about() {
  xdotool key a
  [ "$(e2e_wait_window_named "About Datora")" = "$about" ] || fail "another About window opened"
  e2e_wait_active "$about"
}
e2e_click_control "$about" 304 200 113 49
expect_hidden "a click on E&xit"
for keys in x alt+x Return; do
  show_about
  xdotool key "$keys"
  expect_hidden "the key $keys"
done

# Moved, then closed by Alt+F4 and by its close box: it comes back where it was left.
show_about
xdotool windowmove "$about" 300 200
moved_there() { [ "$(e2e_frame_origin "$about")" = "300 200" ]; }
e2e_poll 20 moved_there ||
  fail "the About window did not move: $(e2e_frame_origin "$about")"
moved=$(e2e_client_origin "$about")
xdotool key alt+F4
expect_hidden "Alt+F4"
show_about
[ "$(e2e_client_origin "$about")" = "$moved" ] ||
  fail "the About window came back at $(e2e_client_origin "$about"), not at $moved"
e2e_click_close_box "$about"
expect_hidden "its close box"
show_about
[ "$(e2e_client_origin "$about")" = "$moved" ] ||
  fail "after the close box the About window came back at $(e2e_client_origin "$about")"

# Minimising the main window hides both windows; restoring it brings both back.
xdotool windowminimize "$main"
e2e_poll 20 e2e_is_hidden "$main" || fail "the main window was not minimised"
e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed when the main one was minimised"
xdotool windowactivate "$main"
e2e_poll 20 e2e_is_viewable "$main" || fail "the main window did not come back"
e2e_poll 20 e2e_is_viewable "$about" || fail "the About window did not come back with the main one"
e2e_app_alive || fail "the program ended"

kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM"
echo "e2e_about: all checks passed"
