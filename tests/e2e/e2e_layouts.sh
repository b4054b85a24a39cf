#!/usr/bin/env bash
# Accelerators under keyboard layouts: the keys that are L, M, N, H, A and X on a US keyboard
# press "&Last Year", "Last &Month", "&Next Year", "Next Mont&h", "&About" and "E&xit" alone
# and with Alt, on the calendar and on a focused button, and "E&xit" of the About window
# hides it, the same under "us", under a Russian, Greek or Hebrew layout alone and under
# "us,ru" with the Russian group active. Under "fr,ru" with the Russian group active, set
# while the program runs, a key stands for the letter it types in French and for no other:
# the key that is A on a US keyboard is the French "q" there and presses nothing.
# Keys are sent by their X keycodes, in the group locked on the server (xkb_keys.py); the
# program runs from 31 January 2026 under libfaketime.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/lib_keys.sh"
app=$1

command -v setxkbmap >/dev/null || e2e_skip "setxkbmap is not installed"
faketime_lib=$(e2e_faketime_lib)
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
preload=$(e2e_faketime_preload "$app")

# The keys by their place: X keycodes, the same whatever layout is set.
ALT=64 TAB=23 KEY_L=46 KEY_M=58 KEY_N=57 KEY_H=43 KEY_A=38 KEY_X=53 KEY_Q=24 KEY_SEMICOLON=47

start() {
  FONTCONFIG_FILE=$(e2e_private_font_cache) LD_PRELOAD="$preload" \
    FAKETIME="@2026-01-31 10:00:00" e2e_start_app "$app"
  e2e_wait_main
  e2e_wait_active "$E2E_MAIN"
  # shellcheck disable=SC2034 # the date that lib.sh's steps and captions follow
  E2E_Y=2026 E2E_M=1 E2E_D=31
}

# Every accelerator of both windows, alone and with Alt, then "E&xit" ends the program.
check_layouts() { # layouts [group]
  echo "layouts $1, group ${2:-0}"
  e2e_set_layouts "$@"
  start
  e2e_key_step year -1 "$KEY_L"
  e2e_key_step year -1 "$ALT" "$KEY_L"
  e2e_key_step month -1 "$KEY_M"
  e2e_key_step month -1 "$ALT" "$KEY_M"
  e2e_key_step year +1 "$KEY_N"
  e2e_key_step year +1 "$ALT" "$KEY_N"
  e2e_key_step month +1 "$KEY_H"
  e2e_key_step month +1 "$ALT" "$KEY_H"
  e2e_about_and_back "$KEY_A" "$KEY_X" "About Datora"
  e2e_about_and_back "$ALT $KEY_A" "$ALT $KEY_X" "About Datora"
  # With a button focused ("&Last Year", after the calendar in tab order) the letters alone
  # still press their buttons.
  e2e_keys press "$TAB"
  e2e_key_step month -1 "$KEY_M"
  e2e_key_step year +1 "$KEY_N"
  e2e_keys press "$KEY_X"
  e2e_expect_exit 0 "E&xit's key alone under $1"
  # And Alt with it, in a run of its own.
  start
  e2e_keys press "$ALT" "$KEY_X"
  e2e_expect_exit 0 "Alt with E&xit's key under $1"
}

e2e_start_x
e2e_start_keys
check_layouts us
check_layouts ru
check_layouts gr
check_layouts il
check_layouts us,ru 1

# French and Russian, the Russian group active, set while the program runs: the program reads
# the new keymap. Each key is followed by one that steps the date, so a key that pressed
# anything as well shows in the caption.
echo "layouts fr,ru, group 1, set while the program runs"
e2e_set_layouts us
start
e2e_key_step year -1 "$KEY_L"
e2e_set_layouts fr,ru 1
# The key that is Q on a US keyboard is the French "a": "&About", and the French "x" hides it.
e2e_about_and_back "$KEY_Q" "$KEY_X" "About Datora"
e2e_about_and_back "$ALT $KEY_Q" "$ALT $KEY_X" "About Datora"
# The US A is the French "q", the US M the French ",", neither an accelerator; the French
# "m" sits where a US keyboard has ";".
e2e_keys press "$KEY_A"
e2e_keys press "$KEY_M"
e2e_keys press "$ALT" "$KEY_M"
e2e_key_step month -1 "$KEY_SEMICOLON"
e2e_key_step year +1 "$KEY_N"
if [ -n "$(e2e_window_named "About Datora")" ]; then
  fail "a key that is no accelerator under fr opened the About window"
fi
e2e_key_step month -1 "$ALT" "$KEY_SEMICOLON"
e2e_keys press "$ALT" "$KEY_X"
e2e_expect_exit 0 "Alt with the French x"
echo "e2e_layouts: all checks passed"
