#!/usr/bin/env bash
# Qt's environment as input. A platform Qt has not, or cannot start, ends the program with
# one line that names where it was chosen and exit code 1, never Qt's lines and an abort; a
# scale no screen can use (0, nan, inf, 1e9 …) is ignored with one line naming the variable
# and its value, and the window opens at its usual size.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_x
# Qt's own word about a missing runtime folder is not what is checked here.
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program must end with exit code 1 within ten seconds and exactly one line on standard
# error that matches the pattern.
expect_refusal() { # what pattern command...
  local what=$1 pattern=$2 code err
  shift 2
  set +e
  timeout 10 "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  code=$?
  set -e
  err=$(cat "$E2E_TMP/err")
  [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1; standard error: $err"
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || fail "$what: not one line on standard error: $err"
  grep -Eq -- "$pattern" "$E2E_TMP/err" || fail "$what: unclear line: $err"
  echo "ok  $what: $err"
}

platforms='\(it has: [a-z0-9, -]*offscreen[a-z0-9, -]*xcb[a-z0-9, -]*\)$'
expect_refusal "QT_QPA_PLATFORM=garbage" \
  "^datora: QT_QPA_PLATFORM=garbage names no platform Qt has $platforms" \
  env QT_QPA_PLATFORM=garbage "$app"
expect_refusal "-platform garbage" "^datora: -platform garbage names no platform Qt has $platforms" \
  env -u QT_QPA_PLATFORM "$app" -platform garbage
expect_refusal "QT_QPA_PLATFORM with a line break" \
  "^datora: QT_QPA_PLATFORM=gar\?bage names no platform Qt has " \
  env QT_QPA_PLATFORM=$'gar\nbage' "$app"

# The window's outer size as the layout has it at 96 dots per inch, for comparison.
window_size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }
start_with() { # VAR=value...
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI "$@" \
    "$app" >"$E2E_TMP/out" 2>"$E2E_TMP/app.log" </dev/null &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  e2e_wait_main
}
start_with
usual=$(window_size "$E2E_MAIN")
kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM (no scale set)"

while read -r variable value; do
  start_with "$variable=$value"
  size=$(window_size "$E2E_MAIN")
  [ "$size" = "$usual" ] || fail "$variable=$value: the window is $size, not $usual"
  kill -TERM "$E2E_APP_PID"
  e2e_expect_exit 0 "SIGTERM ($variable=$value)"
  [ "$(wc -l <"$E2E_TMP/app.log")" -eq 1 ] &&
    grep -Eq "^datora: $variable=$value is not a scale a screen can use \(.*\); it is ignored$" \
      "$E2E_TMP/app.log" || fail "$variable=$value: $(cat "$E2E_TMP/app.log")"
  echo "ok  $variable=$value: $(cat "$E2E_TMP/app.log")"
done <<'CASES'
QT_SCALE_FACTOR 0
QT_SCALE_FACTOR nan
QT_SCALE_FACTOR inf
QT_SCALE_FACTOR 1e9
QT_SCALE_FACTOR -1
QT_SCALE_FACTOR 200
QT_SCALE_FACTOR two
QT_SCREEN_SCALE_FACTORS 1e9
QT_SCREEN_SCALE_FACTORS inf
QT_SCREEN_SCALE_FACTORS screen-1=nan
QT_FONT_DPI 1000000000
QT_FONT_DPI 0
CASES

# A scale a screen can use is Qt's to apply, without a word.
start_with QT_SCALE_FACTOR=2
[ ! -s "$E2E_TMP/app.log" ] || fail "QT_SCALE_FACTOR=2: $(cat "$E2E_TMP/app.log")"
size=$(window_size "$E2E_MAIN")
[ "$size" != "$usual" ] || fail "QT_SCALE_FACTOR=2 left the window at $size"
kill -TERM "$E2E_APP_PID"
e2e_expect_exit 0 "SIGTERM (QT_SCALE_FACTOR=2)"
echo "ok  QT_SCALE_FACTOR=2: $size"
echo "e2e_environment: all checks passed"
