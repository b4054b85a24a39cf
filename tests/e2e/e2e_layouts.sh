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
app=$1

command -v setxkbmap >/dev/null || e2e_skip "setxkbmap is not installed"
faketime_lib=$(e2e_faketime_lib)
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
# A program built with the address sanitizer needs its runtime first among the preloaded ones.
preload=$faketime_lib
asan_lib=$(ldd "$app" | awk '/libasan/ {print $3; exit}')
[ -z "$asan_lib" ] || preload="$asan_lib $faketime_lib"

# The keys by their place: X keycodes, the same whatever layout is set.
ALT=64 TAB=23 KEY_L=46 KEY_M=58 KEY_N=57 KEY_H=43 KEY_A=38 KEY_X=53 KEY_Q=24 KEY_SEMICOLON=47

# One xkb_keys.py for the whole test, started once the X server is up: a start of Python
# for each key takes long on a busy machine.
start_keys() {
  coproc KEYS { exec python3 "$here/xkb_keys.py" serve; }
  E2E_PIDS+=("$KEYS_PID")
}
keys() {
  local answer=""
  echo "$*" >&"${KEYS[1]}"
  read -r answer <&"${KEYS[0]}" || true
  [ "$answer" = ok ] || fail "xkb_keys.py $*: ${answer:-no answer}"
}

# Sets the layouts of the test's X server; the optional group (0 is the first) is locked.
set_layouts() { # layouts [group]
  setxkbmap -layout "$1" || fail "setxkbmap -layout $1"
  keys group "${2:-0}"
}

start() {
  FONTCONFIG_FILE=$(e2e_private_font_cache) LD_PRELOAD="$preload" \
    FAKETIME="@2026-01-31 10:00:00" e2e_start_app "$app"
  main=$(e2e_wait_window)
  e2e_wait_title "$main" "Orlen's Datora"
  xdotool windowactivate --sync "$main"
  e2e_wait_active "$main"
  # shellcheck disable=SC2034 # the date that lib.sh's steps and captions follow
  E2E_Y=2026 E2E_M=1 E2E_D=31
}

# Presses keys (keycodes, held together) and checks the step they make in the caption.
step() { # month|year +1|-1 keycode...
  local kind=$1 delta=$2
  shift 2
  keys press "$@"
  "e2e_step_$kind" "$delta"
  e2e_expect_caption "$main"
}

# "&About" by the keys given shows the About window, and its "E&xit" by the other keys given
# hides it again, leaving the main window active with its caption.
about_and_back() { # "show keycodes" "hide keycodes"
  local about
  # shellcheck disable=SC2086 # each argument is a list of keycodes
  keys press $1
  about=$(e2e_wait_window_named "About Datora")
  e2e_wait_active "$about"
  # shellcheck disable=SC2086
  keys press $2
  e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed after keys $2"
  e2e_wait_active "$main"
  e2e_app_alive || fail "the program ended on the About window's E&xit"
  e2e_caption_matches "$main" || fail "caption '$(xdotool getwindowname "$main")' after About"
}

# Every accelerator of both windows, alone and with Alt, then "E&xit" ends the program.
check_layouts() { # layouts [group]
  echo "layouts $1, group ${2:-0}"
  set_layouts "$@"
  start
  step year -1 "$KEY_L"
  step year -1 "$ALT" "$KEY_L"
  step month -1 "$KEY_M"
  step month -1 "$ALT" "$KEY_M"
  step year +1 "$KEY_N"
  step year +1 "$ALT" "$KEY_N"
  step month +1 "$KEY_H"
  step month +1 "$ALT" "$KEY_H"
  about_and_back "$KEY_A" "$KEY_X"
  about_and_back "$ALT $KEY_A" "$ALT $KEY_X"
  # With a button focused ("&Last Year", after the calendar in tab order) the letters alone
  # still press their buttons.
  keys press "$TAB"
  step month -1 "$KEY_M"
  step year +1 "$KEY_N"
  keys press "$KEY_X"
  e2e_expect_exit 0 "E&xit's key alone under $1"
  # And Alt with it, in a run of its own.
  start
  keys press "$ALT" "$KEY_X"
  e2e_expect_exit 0 "Alt with E&xit's key under $1"
}

e2e_start_x
start_keys
check_layouts us
check_layouts ru
check_layouts gr
check_layouts il
check_layouts us,ru 1

# French and Russian, the Russian group active, set while the program runs: the program reads
# the new keymap. Each key is followed by one that steps the date, so a key that pressed
# anything as well shows in the caption.
echo "layouts fr,ru, group 1, set while the program runs"
set_layouts us
start
step year -1 "$KEY_L"
set_layouts fr,ru 1
# The key that is Q on a US keyboard is the French "a": "&About", and the French "x" hides it.
about_and_back "$KEY_Q" "$KEY_X"
about_and_back "$ALT $KEY_Q" "$ALT $KEY_X"
# The US A is the French "q", the US M the French ",", neither an accelerator; the French
# "m" sits where a US keyboard has ";".
keys press "$KEY_A"
keys press "$KEY_M"
keys press "$ALT" "$KEY_M"
step month -1 "$KEY_SEMICOLON"
step year +1 "$KEY_N"
if [ -n "$(e2e_window_named "About Datora")" ]; then
  fail "a key that is no accelerator under fr opened the About window"
fi
step month -1 "$ALT" "$KEY_SEMICOLON"
keys press "$ALT" "$KEY_X"
e2e_expect_exit 0 "Alt with the French x"
echo "e2e_layouts: all checks passed"
