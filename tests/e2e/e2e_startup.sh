#!/usr/bin/env bash
# The real program in a real X server: start-up message without a display, the main window
# with its title and class, a day chosen with the keyboard and with the mouse shown in the
# caption, and a clean exit when the window is closed.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

# Without any display: one clear line, exit code 1, no plugin abort.
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$app" 2>&1)
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display the exit code is $code, expected 1"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "without a display it printed: $out"
case "$out" in *"no display"*xvfb-run*) ;; *) fail "unclear message without a display: $out" ;; esac

e2e_start_x
e2e_start_app "$app"
win=$(e2e_wait_window)

e2e_wait_title "$win" "Orlen's Datora"
xprop -id "$win" WM_CLASS | grep -q '"datora"' || fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"
# The caption shows the application icon, 32 x 32.
xprop -id "$win" _NET_WM_ICON | grep -aq 'Icon (32 x 32)' || fail "no 32 x 32 window icon"
geometry=$(xdotool getwindowgeometry "$win")
case "$geometry" in *"Geometry: 427x273"*) ;; *) fail "client geometry: $geometry" ;; esac

# The caption follows the long date pattern; with the C locale (no system locale) that is
# the default "mmmm d, yyyy". Elsewhere only the year is checked.
config=$(cat /etc/locale.conf 2>/dev/null || cat /etc/default/locale 2>/dev/null || true)
system_lang=$(printf '%s\n' "$config" | sed -n 's/^LC_TIME=["'\'']\{0,1\}\([^"'\'' ]*\).*/\1/p' | tail -n 1)
[ -n "$system_lang" ] ||
  system_lang=$(printf '%s\n' "$config" | sed -n 's/^LANG=["'\'']\{0,1\}\([^"'\'' ]*\).*/\1/p' | tail -n 1)
caption_for() { # date(1) expression → expected caption
  case "$system_lang" in
    ""|C|C.*|POSIX) LC_ALL=C date -d "$1" '+%B %-d, %Y' ;;
    *) echo "" ;;
  esac
}
expect_caption() { # date(1) expression
  local expected
  expected=$(caption_for "$1")
  if [ -n "$expected" ]; then
    e2e_wait_title "$win" "$expected"
  else
    sleep 1
    xdotool getwindowname "$win" | grep -q "$(date -d "$1" +%Y)" ||
      fail "caption $(xdotool getwindowname "$win") lacks the year of $1"
  fi
}

xdotool windowactivate --sync "$win"
sleep 0.3

# Keyboard: a week later or earlier, whichever stays in this month.
day=$(date +%-d)
month_days=$(date -d "$(date +%Y-%m-01) +1 month -1 day" +%-d)
if [ $((day + 7)) -le "$month_days" ]; then
  xdotool key --window "$win" Down
  expect_caption "today +7 days"
  picked=$((day + 7))
else
  xdotool key --window "$win" Up
  expect_caption "today -7 days"
  picked=$((day - 7))
fi

# Mouse: the 15th (or the 16th when the 15th is already selected). The calendar's client
# area starts 2 pixels inside its place at 112, 56; cells are 30 x 14 with 1-pixel lines.
target=15
[ "$picked" -eq 15 ] && target=16
first_col=$(date -d "$(date +%Y-%m-01)" +%w)
k=$((target - 1 + first_col))
col=$((k % 7))
row=$((k / 7 + 1))
x=$((112 + 2 + col * 31 + 15))
y=$((56 + 2 + row * 15 + 7))
xdotool mousemove --window "$win" "$x" "$y" click 1
expect_caption "$(date +%Y-%m)-$target"

# Closing the window ends the program with exit code 0.
# A real key stroke (not one sent to the window) so that the window manager sees it.
xdotool windowactivate --sync "$win" key alt+F4
for i in $(seq 1 50); do
  kill -0 "$E2E_APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$E2E_APP_PID" 2>/dev/null && fail "the program did not end after Alt+F4"
set +e
wait "$E2E_APP_PID"
code=$?
set -e
[ "$code" -eq 0 ] || fail "exit code $code after closing; output: $(cat "$E2E_TMP/app.log")"
echo "e2e_startup: all checks passed"
