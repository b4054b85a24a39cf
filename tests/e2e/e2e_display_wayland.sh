#!/usr/bin/env bash
# The display check lets a Wayland compositor that answers be used: under a headless weston
# of its own, by name and by absolute path, and also when an X server answers beside it (Qt
# then prefers Wayland, and the check must not send the program to X). The program's Wayland
# requests (WAYLAND_DEBUG) show its window; nothing else appears on standard error. The
# refusals of Wayland names that do not answer are in e2e_display.sh.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

command -v weston >/dev/null || e2e_skip "weston is not installed"
runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wl-test --idle-time=0 \
  >"$E2E_TMP/weston.log" 2>&1 &
weston_pid=$!
E2E_PIDS+=("$weston_pid")
weston_up() { [ -S "$runtime/wl-test" ] && [ -e "$runtime/wl-test.lock" ]; }
if ! e2e_poll 20 weston_up; then
  kill -0 "$weston_pid" 2>/dev/null && fail "weston gave no socket: $(cat "$E2E_TMP/weston.log")"
  e2e_skip "weston cannot start here: $(tail -n 3 "$E2E_TMP/weston.log")"
fi

e2e_start_x

shown_on_wayland() { [ -f "$E2E_TMP/app.log" ] && grep -q 'xdg_toplevel@[0-9]*\.set_app_id("datora")' "$E2E_TMP/app.log"; }

# Starts the program with these env(1) options and variables; it must show its window through
# the compositor and print nothing but its Wayland requests.
expect_wayland_start() {
  local what=$1
  shift
  # Not a line of the previous run may be taken for this one's.
  rm -f "$E2E_TMP/app.log"
  env -u WAYLAND_SOCKET -u XDG_SESSION_TYPE "$@" QT_QPA_PLATFORM= XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DEBUG=client "$app" >"$E2E_TMP/out" 2>"$E2E_TMP/app.log" &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  e2e_poll 20 shown_on_wayland ||
    fail "$what: no Wayland window; standard error: $(grep -v '^\[' "$E2E_TMP/app.log")"
  # Ended with SIGKILL: Qt 6.4's Wayland plugin can hang on its way out (its event thread
  # waiting in wl_display_read_events while the display is torn down), which is no part of
  # what is checked here.
  kill -KILL "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_forget_pid "$E2E_APP_PID"
  local other
  other=$(grep -v '^\[' "$E2E_TMP/app.log" || true)
  [ -z "$other" ] || fail "$what: printed on standard error: $other"
  [ ! -s "$E2E_TMP/out" ] || fail "$what: printed on standard output: $(cat "$E2E_TMP/out")"
  echo "ok  $what: shown on Wayland"
}

expect_wayland_start "WAYLAND_DISPLAY=wl-test, no DISPLAY" -u DISPLAY WAYLAND_DISPLAY=wl-test
expect_wayland_start "an absolute WAYLAND_DISPLAY, no DISPLAY" -u DISPLAY \
  WAYLAND_DISPLAY="$runtime/wl-test"
expect_wayland_start "WAYLAND_DISPLAY=wl-test beside a working DISPLAY" \
  DISPLAY="$DISPLAY" WAYLAND_DISPLAY=wl-test
