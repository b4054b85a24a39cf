#!/usr/bin/env bash
# Displays that are there but do not talk: a stopped X server, a socket that takes the
# connection and never answers, one that closes it at once, an X server with no room for
# another client, and the same for a Wayland socket. Each gives exactly one line on standard
# error that says what the display did, and exit code 1, within ten seconds; a Wayland socket
# that does not answer beside a working X display still lets the program start on X.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE
  QT_QPA_PLATFORM= XAUTHORITY="$E2E_TMP/no-such-xauthority" XDG_RUNTIME_DIR="$runtime")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Runs the program with the given variables; it must end with exit code 1 within ten seconds
# and exactly one line on standard error, which matches the pattern (grep -E) and must not
# match the second one (when given).
expect_line() { # what pattern not-pattern VAR=value...
  local what=$1 pattern=$2 unwanted=$3 code start took err
  shift 3
  start=$(now_ms)
  set +e
  "${clean_env[@]}" "$@" timeout 30 "$app" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  code=$?
  set -e
  took=$(($(now_ms) - start))
  err=$(cat "$E2E_TMP/err")
  [ "$code" -eq 1 ] || fail "$what: exit code $code after $took ms, expected 1; standard error: $err"
  [ "$took" -lt 10000 ] || fail "$what: took $took ms"
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || fail "$what: not one line on standard error: $err"
  [ ! -s "$E2E_TMP/out" ] || fail "$what: printed on standard output: $(cat "$E2E_TMP/out")"
  grep -Eq -- "$pattern" "$E2E_TMP/err" || fail "$what: unclear line: $err"
  if [ -n "$unwanted" ] && grep -Eq -- "$unwanted" "$E2E_TMP/err"; then
    fail "$what: misleading line: $err"
  fi
  echo "ok  $what ($took ms): $err"
}

# Starts a mute display; its X display number or socket path is in E2E_MUTE.
start_mute() { # mode kind where
  python3 "$here/mute_display.py" "$@" >"$E2E_TMP/mute" 2>"$E2E_TMP/mute.log" &
  E2E_PIDS+=($!)
  e2e_poll 20 test -s "$E2E_TMP/mute" || fail "mute display did not start: $(cat "$E2E_TMP/mute.log")"
  E2E_MUTE=$(cat "$E2E_TMP/mute")
  : >"$E2E_TMP/mute"
}

silent='does not answer \(it takes connections but has said nothing in [0-9]+ seconds\)'

# ---- A stopped X server ----------------------------------------------------------------------
e2e_start_xvfb -screen 0 640x480x24
stopped=$E2E_XVFB_DISPLAY
stopped_pid=${E2E_PIDS[-1]}
kill -STOP "$stopped_pid"
expect_line "a stopped X server" "^datora: the X server on display $stopped $silent\$" XAUTHORITY \
  DISPLAY="$stopped"
# Stopped, it would keep its end of the clean-up waiting.
kill -CONT "$stopped_pid"

# ---- Sockets that take the connection -------------------------------------------------------
start_mute silent x 150
expect_line "an X socket that never answers" "^datora: the X server on display :$E2E_MUTE $silent\$" \
  XAUTHORITY DISPLAY=":$E2E_MUTE"
start_mute close x 150
expect_line "an X socket that closes at once" \
  "^datora: the X server on display :$E2E_MUTE closed the connection at once$" XAUTHORITY \
  DISPLAY=":$E2E_MUTE"
start_mute silent path "$runtime/wl-silent"
expect_line "a Wayland socket that never answers" \
  "^datora: the Wayland compositor on $runtime/wl-silent $silent, and DISPLAY is not set\$" "" WAYLAND_DISPLAY=wl-silent
expect_line "QT_QPA_PLATFORM=wayland, a Wayland socket that never answers" \
  "^datora: the Wayland compositor on $runtime/wl-silent $silent\$" "" QT_QPA_PLATFORM=wayland \
  WAYLAND_DISPLAY=wl-silent
start_mute close path "$runtime/wl-closing"
expect_line "a Wayland socket that closes at once" \
  "^datora: the Wayland compositor on $runtime/wl-closing closed the connection at once, and DISPLAY is not set\$" "" \
  WAYLAND_DISPLAY=wl-closing

# ---- An X server with no room for another client ---------------------------------------------
e2e_start_xvfb -maxclients 64 -screen 0 640x480x24
full=$E2E_XVFB_DISPLAY
# Clients until the server turns one away; they stay connected while the program asks.
python3 - "${full#:}" >"$E2E_TMP/filled" 2>&1 <<'PY' &
import signal, socket, sys
held = []
while True:
    s = socket.socket(socket.AF_UNIX)
    s.connect("\0/tmp/.X11-unix/X" + sys.argv[1])
    s.sendall(bytes([0x6c, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0]))
    reply = s.recv(8)
    if reply[:1] != b"\x01":
        print(len(held), flush=True)
        break
    held.append(s)
signal.pause()
PY
E2E_PIDS+=($!)
e2e_poll 20 test -s "$E2E_TMP/filled" || fail "the X server could not be filled: $(cat "$E2E_TMP/filled")"
echo "the X server on $full holds $(cat "$E2E_TMP/filled") clients"
expect_line "an X server at its client limit" \
  "^datora: the X server on display $full has no room for another client \(Maximum number of clients reached\)$" \
  "XAUTHORITY|uthoriz" DISPLAY="$full"

# ---- A silent Wayland socket beside a working X display -------------------------------------
e2e_start_x
"${clean_env[@]}" WAYLAND_DISPLAY=wl-silent DISPLAY="$DISPLAY" "$app" >"$E2E_TMP/out" \
  2>"$E2E_TMP/app.log" &
E2E_APP_PID=$!
E2E_PIDS+=("$E2E_APP_PID")
e2e_wait_main
kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM (a silent Wayland socket beside X)"
echo "ok  a silent Wayland socket beside a working X display: started on X"
echo "e2e_display_silent: all checks passed"
