#!/usr/bin/env bash
# A termination signal while start-up is held back ends the process at once, by that signal.
# The hold needs nothing in the program: the font configuration is a named pipe nobody
# writes, so fontconfig waits on it when the first window lays out its text, after the
# signal handlers are in place and before the event loop runs.
# A signal the program was started with ignored stays ignored: under nohup a SIGHUP, in a
# job whose shell ignores SIGINT a SIGINT, leaves the program running; SIGTERM then ends it
# with 0.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_x
fifo="$E2E_TMP/fonts.conf"
mkfifo "$fifo"

# Whether the signal's bit is set in a mask of /proc/PID/status.
signal_in() { # mask-name pid signal-number
  local mask
  mask=$(awk -v name="$1:" '$1 == name {print $2}' "/proc/$2/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> ($3 - 1)) & 1))
}
# The signals the program handles (SigCgt) and those it ignores (SigIgn).
handles() { signal_in SigCgt "$@"; }
ignores() { signal_in SigIgn "$@"; }

held() { [ "$(cat "/proc/$1/wchan" 2>/dev/null)" = wait_for_partner ]; }

for signal in TERM HUP INT; do
  number=$(kill -l "$signal")
  # A shell starts a background command with SIGINT ignored; here it is to be handled.
  FONTCONFIG_FILE=$fifo e2e_start_app env --default-signal=INT "$app"
  e2e_poll 20 handles "$E2E_APP_PID" "$number" ||
    fail "the program never handled SIG$signal; output: $(cat "$E2E_TMP/app.log")"
  # Where the kernel names it, the place it waits: the open of the named pipe.
  if [ "$(cat "/proc/$E2E_APP_PID/wchan" 2>/dev/null || echo 0)" != 0 ]; then
    e2e_poll 20 held "$E2E_APP_PID" || fail "start-up was not held at the named pipe"
  fi
  kill "-$signal" "$E2E_APP_PID"
  if ! e2e_poll 30 e2e_app_ended; then
    kill -KILL "$E2E_APP_PID"
    fail "SIG$signal during the held start-up did not end the program"
  fi
  set +e
  wait "$E2E_APP_PID"
  code=$?
  set -e
  e2e_forget_pid "$E2E_APP_PID"
  [ "$code" -eq $((128 + number)) ] ||
    fail "exit code $code after SIG$signal, expected $((128 + number)) (ended by the signal)"
done

about_shown() {
  e2e_app_alive || fail "the program ended; output: $(cat "$E2E_TMP/app.log")"
  e2e_has_window_named "About Datora"
}

for start in "nohup HUP" "trap INT"; do
  read -r how signal <<<"$start"
  number=$(kill -l "$signal")
  if [ "$how" = nohup ]; then
    e2e_start_app nohup "$app"
  else
    # shellcheck disable=SC2016 # expanded by the inner shell
    e2e_start_app sh -c 'trap "" INT; exec "$0"' "$app"
  fi
  main=$(e2e_wait_window)
  e2e_poll 20 handles "$E2E_APP_PID" "$(kill -l TERM)" || fail "the program never handled SIGTERM"
  if ! ignores "$E2E_APP_PID" "$number" || handles "$E2E_APP_PID" "$number"; then
    fail "started by $how, the program handles SIG$signal instead of ignoring it"
  fi
  kill "-$signal" "$E2E_APP_PID"
  # A key through the X server and the event loop, long after a handled signal would have
  # been read: the program is still there and answers.
  xdotool windowactivate --sync "$main" key a
  e2e_poll 20 about_shown || fail "no About window after SIG$signal (started by $how)"
  e2e_app_alive || fail "SIG$signal ended the program started by $how"
  kill -TERM "$E2E_APP_PID"
  e2e_expect_exit 0 "SIGTERM after an ignored SIG$signal (started by $how)"
done
echo "e2e_signals: all checks passed"
