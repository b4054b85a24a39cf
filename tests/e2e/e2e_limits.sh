#!/usr/bin/env bash
# Too few file descriptors: the program either works in full (its keys act, SIGTERM ends it
# with 0) or stops at once with one line that says so and exit code 1, never in between.
# A soft limit below what it needs is raised where the hard limit allows.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_x
today=("$E2E_Y" "$E2E_M" "$E2E_D")

# Starts the program with only the standard descriptors open and the given ulimit -n options.
start_limited() {
  echo "ulimit $*" >&2
  E2E_LIMIT=("$@")
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
    ulimit "${E2E_LIMIT[@]}"
    # No session bus nor input method: the program needs what it needs alone.
    unset DBUS_SESSION_BUS_ADDRESS QT_IM_MODULE
    e2e_exec_with_system_locale "$app"
  ) >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
}

# The program runs in full: the key h shows the next month in the caption, SIGTERM ends it
# with 0.
expect_working() {
  e2e_wait_main
  E2E_Y=${today[0]} E2E_M=${today[1]} E2E_D=${today[2]}
  xdotool key h
  e2e_step_month +1
  e2e_expect_caption "$E2E_MAIN"
  kill -TERM "$E2E_APP_PID"
  e2e_expect_exit 0 "SIGTERM under ulimit $*"
}

# Too few, soft and hard: the program names the hard limit, which only root can raise.
expect_refusal() { # ulimit options...
  start_limited "$@"
  e2e_expect_exit 1 "start-up under ulimit $*"
  grep -Eq "^datora: too few file descriptors: the hard limit \(ulimit -Hn\) is $2 with 3 open, and [0-9]+ free ones are needed; only root can raise it, to at least [0-9]+ " \
    "$E2E_TMP/app.log" || fail "unclear line under ulimit $*: $(cat "$E2E_TMP/app.log")"
  [ "$(wc -l <"$E2E_TMP/app.log")" -eq 1 ] || fail "more than one line: $(cat "$E2E_TMP/app.log")"
  echo "ok  ulimit $*: $(cat "$E2E_TMP/app.log")"
}
expect_refusal -n 8
expect_refusal -n 11

# Enough descriptors, the hard limit as low as the soft one: what the program needs alone
# under this bare X server, and sixteen.
for n in 12 16; do
  start_limited -n "$n"
  expect_working -n "$n"
  echo "ok  ulimit -n $n: works"
done

# A low soft limit under a high hard one is raised.
if [ "$(ulimit -Hn)" = unlimited ] || [ "$(ulimit -Hn)" -ge 64 ]; then
  start_limited -Sn 8
  expect_working -Sn 8
  echo "ok  ulimit -Sn 8: raised, works"
fi
echo "e2e_limits: all checks passed"
