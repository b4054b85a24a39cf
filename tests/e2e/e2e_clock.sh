#!/usr/bin/env bash
# The clock outside the calendar's years: started in year 10001, or in year 0, the program
# shows the error box "Invalid argument to date encode." captioned with the application title
# and, once it is dismissed, exits with 1; standard error says the same in one line, with the
# clock's year and the years the calendar holds, so that the user knows what to fix.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

faketime_lib=$(e2e_faketime_lib)
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
preload=$(e2e_faketime_preload "$app")
e2e_start_x
# Qt's own word about a missing runtime folder is not what is checked here.
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# libfaketime reads no year past 9999: year 10001 is an offset in days from now, to the
# fifth of January 10001 (9999 years of the proleptic calendar, then the leap year 10000).
target=$(python3 -c 'import datetime; print((datetime.date(9999, 12, 31) - datetime.date(1970, 1, 1)).days + 1 + 366 + 4)')
offset=$((target - $(date +%s) / 86400))

for clock in "+${offset}d 10001" "@0000-06-01 12:00:00 0"; do
  year=${clock##* }
  faked=${clock% *}
  FONTCONFIG_FILE=$(e2e_private_font_cache) LD_PRELOAD="$preload" FAKETIME="$faked" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    e2e_start_app "$app"
  box=$(e2e_wait_window_named "Orlen's Datora")
  e2e_wait_active "$box"
  line="datora: Invalid argument to date encode. (the clock's date is in year $year, outside years 1 to 9999)"
  e2e_poll 20 grep -qxF "$line" "$E2E_TMP/app.log" ||
    fail "year $year: standard error: $(cat "$E2E_TMP/app.log")"
  [ "$(grep -c . "$E2E_TMP/app.log")" -eq 1 ] || fail "year $year: more than one line: $(cat "$E2E_TMP/app.log")"
  # Only the box is shown: no window of the program was made.
  [ "$(xdotool search --onlyvisible --pid "$E2E_APP_PID" | wc -l)" -eq 1 ] ||
    fail "year $year: windows beside the box"
  xdotool key Return
  e2e_expect_exit 1 "the box dismissed (year $year)"
  echo "ok  year $year: $line"
done
echo "e2e_clock: all checks passed"
