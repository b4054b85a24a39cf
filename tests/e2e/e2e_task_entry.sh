#!/usr/bin/env bash
# One task entry for the program under a real window manager (openbox, kwin_x11, mutter): the
# About window asks to be left out of task managers, pagers and window switchers, each time it is
# shown, so that the main window's entry is the program's; minimising the main window takes
# both off the screen and restoring it brings both back with the activation where the user
# left it; an About window minimised on its own stays so until the About button restores it.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/lib_desktop.sh"
app=$1
wm=$2

case "$wm" in
  openbox) e2e_start_x ;;
  kwin_x11) desktop_start_kwin ;;
  mutter) desktop_start_mutter ;;
  *) fail "unknown window manager $wm" ;;
esac
e2e_start_app "$app"
e2e_wait_main
main=$E2E_MAIN

# Whether a window is on the screen: mapped, and not iconic (mutter keeps a minimised window
# mapped, only marking it so).
on_screen() {
  e2e_is_viewable "$1" && ! xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}
off_screen() { ! on_screen "$1"; }
# The states of a window as the window manager has written them back, one a line.
states_of() { xprop -id "$1" _NET_WM_STATE | sed 's/^[^=]*= *//; s/, */\n/g'; }
has_state() { grep -qx "$2" <<<"$(states_of "$1")"; }
# What the window manager keeps of the asked states: openbox knows no KWin state.
skip_states=(_NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER)
[ "$wm" = kwin_x11 ] && skip_states+=(_KDE_NET_WM_STATE_SKIP_SWITCHER)
left_out() {
  local state
  for state in "${skip_states[@]}"; do has_state "$1" "$state" || return 1; done
}
# The program's task entries as a task manager counts them: its managed windows without the
# skip-taskbar state.
task_entries() {
  local w count=0
  for w in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    [ "$(e2e_prop "$w" _NET_WM_PID 2>/dev/null)" = "$E2E_APP_PID" ] || continue
    has_state "$w" _NET_WM_STATE_SKIP_TASKBAR || count=$((count + 1))
  done
  echo "$count"
}
# Waits for the window to be active; a failure says at which step, with the window manager's
# active window then.
expect_active() { # window what
  e2e_poll 20 e2e_is_active "$1" ||
    fail "$2: window $1 is not active; active: '$(xdotool getactivewindow 2>/dev/null || true)'"
}
# A caption step proves where the keys go: Alt+H is the main window's "Next Mont&h".
expect_keys_in_main() { # when
  xdotool key alt+h
  e2e_step_month +1
  e2e_expect_caption "$main" || fail "Alt+H did not reach the main window $1"
}
minimise_program() {
  xdotool windowminimize "$main"
  e2e_poll 20 off_screen "$main" ||
    fail "the main window was not minimised: $(xprop -id "$main" WM_STATE _NET_WM_STATE | tr '\n' ' ')"
  e2e_poll 20 off_screen "$about" || fail "the About window stayed when the program was minimised"
}
restore_program() {
  xdotool windowactivate "$main"
  e2e_poll 20 on_screen "$main" || fail "the main window did not come back"
}

xdotool key a
about=$(e2e_wait_window_named "About Datora")
expect_active "$about" "the About button"
e2e_poll 20 left_out "$about" || fail "About window states: $(states_of "$about" | tr '\n' ' ')"
for state in "${skip_states[@]}"; do
  ! has_state "$main" "$state" || fail "the main window has $state"
done
[ "$(task_entries)" = 1 ] || fail "the program has $(task_entries) task entries"
case "$(xprop -id "$about" WM_TRANSIENT_FOR)" in *"not found"*) ;;
  *) fail "the About window is transient: $(xprop -id "$about" WM_TRANSIENT_FOR)" ;; esac
if [ "$wm" = kwin_x11 ]; then
  # As KWin itself holds them: the task manager and the switcher list the main window alone.
  kwin_view=$(desktop_kwin_windows "$E2E_APP_PID")
  [ "$(sort <<<"$kwin_view")" = "$(printf '%s\n' "About Datora|true|true|true|false" \
    "Orlen's Datora|false|false|false|false" | sort)" ] || fail "KWin's view: $kwin_view"
fi
# Neither window owns the other: a click on the main window brings it in front.
e2e_click "$main" 20 150
expect_active "$main" "a click on the main window"
e2e_poll 20 e2e_above "$main" "$about" || fail "the clicked main window stayed behind"

# Hidden and shown again (the window manager forgets a withdrawn window's states), and after
# the program's minimise and restore: still left out.
xdotool key a
expect_active "$about" "the About button again"
xdotool key x
e2e_poll 20 off_screen "$about" || fail "x did not hide the About window"
expect_active "$main" "the About window hidden"
xdotool key a
expect_active "$about" "the About button after the hide"
e2e_poll 20 left_out "$about" || fail "shown again, About states: $(states_of "$about" | tr '\n' ' ')"

# The activation comes back where it was, whichever window had it; twice each, since the
# second round starts from a restored program.
for round in 1 2; do
  minimise_program
  restore_program
  e2e_poll 20 on_screen "$about" || fail "the About window did not come back (round $round)"
  expect_active "$about" "restored with the About window active (round $round)"
  e2e_poll 20 left_out "$about" || fail "restored, About states: $(states_of "$about" | tr '\n' ' ')"
done
# The main window activated as a task entry does it. (A click, as above, left openbox about
# once in fifty runs on a busy machine with no active window at all here.)
xdotool windowactivate "$main"
expect_active "$main" "the main window activated after the restores"
for round in 1 2; do
  minimise_program
  restore_program
  e2e_poll 20 on_screen "$about" || fail "the About window did not come back (round $round)"
  expect_active "$main" "restored with the main window active (round $round)"
  expect_keys_in_main "after the restore (round $round)"
done
[ "$(task_entries)" = 1 ] || fail "after the restores the program has $(task_entries) task entries"

# Minimised on its own, the About window stays so across the program's minimise and restore,
# where the window manager lets it be minimised on its own at all.
about_minimised_alone() {
  xdotool windowminimize "$about"
  e2e_poll 20 off_screen "$about" || fail "the About window was not minimised"
  expect_active "$main" "the About window minimised"
  minimise_program
  restore_program
  expect_active "$main" "restored with the About window minimised"
  expect_keys_in_main "with the About window minimised"
  off_screen "$about" || fail "the About window minimised on its own came back with the program"
  has_state "$about" _NET_WM_STATE_HIDDEN || fail "the About window is no longer minimised"
  # The About button brings it back restored and active.
  xdotool key a
  e2e_poll 20 on_screen "$about" || fail "the About button did not restore the About window"
  expect_active "$about" "the About button on the minimised About window"
  not_minimised() { ! has_state "$about" _NET_WM_STATE_HIDDEN; }
  e2e_poll 20 not_minimised || fail "the About window is still marked minimised"
}
# (mutter lets no window left out of the taskbar be minimised.)
if xprop -id "$about" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
  about_minimised_alone
else
  echo "$wm allows no minimise of the About window on its own: that part does not apply"
fi

kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM"
echo "e2e_task_entry ($wm): all checks passed"
