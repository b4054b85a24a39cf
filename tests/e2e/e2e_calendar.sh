#!/usr/bin/env bash
# Choosing a day in the main window's calendar: a click on a day, the arrow keys, a drag
# whose highlight follows the pointer while the date waits for the release, and a drag that
# ends over an empty cell taking the last day passed over. Each change shows in the caption.
#   e2e_calendar.sh DATORA [LOCALE]
# Under a right-to-left language's LOCALE (he_IL.UTF-8) the same checks run on the mirrored
# window: the calendar stands mirrored across the client area, its week runs from the right,
# and Left and Right move the selection the way they point.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1
locale=${2:-}

e2e_start_x
if [ -n "$locale" ]; then
  e2e_start_app env -u LANGUAGE LANG="$locale" "$app"
else
  e2e_start_app "$app"
fi
e2e_wait_main
main=$E2E_MAIN

# The calendar's client area starts 2 pixels inside its place at 112, 56; its cells are
# 30 x 14 pixels with 1-pixel lines, row 0 holding the day names and weeks starting on Sunday.
# Mirrored, the calendar stands at 427 - 112 - 225 = 90 and its first column at the right of
# its client area, whose right edge is at 90 + 2 + 221.
first_col=$(date -d "$(printf '%04d-%02d-01' "$E2E_Y" "$E2E_M")" +%w)
month_days=$(e2e_days_in "$E2E_Y" "$E2E_M")
if [ -n "$locale" ]; then
  cell_x() { echo $((90 + 2 + 221 - 30 - (($1 - 1 + first_col) % 7) * 31)); }
  back=Right onward=Left # the keys towards the previous and the next day on screen
else
  cell_x() { echo $((114 + (($1 - 1 + first_col) % 7) * 31)); } # day → left of its cell
  back=Left onward=Right
fi
cell_y() { echo $((58 + (($1 - 1 + first_col) / 7 + 1) * 15)); }
col_of() { echo $((($1 - 1 + first_col) % 7)); }
# A point of a day's cell clear of its text and of the focus rectangle along its edges.
fill_of() { e2e_pixel "$main" $(($(cell_x "$1") + 3)) $(($(cell_y "$1") + 7)); }
point_to() { xdotool mousemove --window "$main" $(($(cell_x "$1") + 15)) $(($(cell_y "$1") + 7)); }
highlighted() { [ "$(fill_of "$1")" = "$highlight" ]; }
expect_highlight() {
  e2e_poll 20 highlighted "$1" || fail "day $1 is not highlighted (its cell shows $(fill_of "$1"))"
}

# Today is selected: its cell is painted in the highlight colour, another day's is not.
highlight=$(fill_of "$E2E_D")
other=$((E2E_D == 15 ? 16 : 15))
[ "$(fill_of "$other")" != "$highlight" ] || fail "day $other looks selected too ($highlight)"

# A click on a day.
point_to "$other"
xdotool click 1
E2E_D=$other
e2e_expect_caption "$main"
expect_highlight "$E2E_D"

# The arrow keys: a week down, then a day to the side that stays in the same week row.
xdotool key Down
E2E_D=$((E2E_D + 7))
e2e_expect_caption "$main"
if [ "$(col_of "$E2E_D")" -gt 0 ]; then
  xdotool key "$back"
  E2E_D=$((E2E_D - 1))
else
  xdotool key "$onward"
  E2E_D=$((E2E_D + 1))
fi
e2e_expect_caption "$main"
xdotool key Up
E2E_D=$((E2E_D - 7))
e2e_expect_caption "$main"

# A drag: pressed on the 8th, moved over the 9th and the 10th, released on the 17th (or the
# 18th when the 17th is already chosen). The highlight follows the pointer; the caption keeps
# the old date until the release.
before=$(e2e_caption)
release_day=$((E2E_D == 17 ? 18 : 17))
point_to 8
xdotool mousedown 1
for day in 8 9 10 "$release_day"; do
  point_to "$day"
  expect_highlight "$day"
  e2e_title_is "$main" "$before" || fail "caption $(xdotool getwindowname "$main") during a drag"
done
xdotool mouseup 1
E2E_D=$release_day
e2e_expect_caption "$main"

# A drag from the day before the last onto the last and on over the empty cell after it: the
# release there takes the last day.
point_to $((month_days - 1))
xdotool mousedown 1
expect_highlight $((month_days - 1))
point_to "$month_days"
expect_highlight "$month_days"
point_to $((month_days + 1)) # the cell after the last day is always in the grid, and empty
xdotool mouseup 1
E2E_D=$month_days
e2e_expect_caption "$main"
expect_highlight "$E2E_D"
e2e_screenshot "calendar_after_drag${locale:+_${locale%%.*}}"

xdotool key alt+F4
e2e_expect_exit 0 "Alt+F4"
echo "e2e_calendar: all checks passed"
