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

# Eight descriptors, soft and hard: too few, and the program says so.
start_limited -n 8
e2e_expect_exit 1 "start-up under ulimit -n 8"
grep -q "too few file descriptors" "$E2E_TMP/app.log" ||
  fail "no word about the descriptors: $(cat "$E2E_TMP/app.log")"
[ "$(wc -l <"$E2E_TMP/app.log")" -eq 1 ] || fail "more than one line: $(cat "$E2E_TMP/app.log")"

# Enough descriptors, the hard limit as low as the soft one.
start_limited -n 32
expect_working -n 32

# A low soft limit under a high hard one is raised.
if [ "$(ulimit -Hn)" = unlimited ] || [ "$(ulimit -Hn)" -ge 64 ]; then
  start_limited -Sn 8
  expect_working -Sn 8
fi
echo "e2e_limits: all checks passed"
