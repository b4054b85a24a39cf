# Shared helpers for the end-to-end tests: a private Xvfb with a window manager, started
# on a free display and stopped by process id.
set -euo pipefail

E2E_PIDS=()
E2E_TMP=$(mktemp -d)

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a display it picks itself, then openbox; exports DISPLAY.
e2e_start_x() {
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>"$E2E_TMP/xvfb.log" &
  E2E_PIDS+=($!)
  local number
  read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$number"
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  # The window manager is up once it owns the screen's WM selection.
  local i
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

# Starts the program under test; its pid is in E2E_APP_PID.
e2e_start_app() {
  "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
}

# Waits until a visible window of the app's pid exists; prints its id.
e2e_wait_window() {
  local i id
  for i in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window appeared; program output: $(cat "$E2E_TMP/app.log")"
}

# Waits until the window's title equals the expected text.
e2e_wait_title() {
  local id=$1 expected=$2 i title=""
  for i in $(seq 1 50); do
    title=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [ "$title" = "$expected" ] && return 0
    sleep 0.1
  done
  fail "title is '$title', expected '$expected'"
}
