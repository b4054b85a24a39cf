# shellcheck shell=bash disable=SC2154 # $here is the sourcing test's folder
# Shared helpers for the end-to-end tests that press real keys under a chosen keyboard layout:
# one xkb_keys.py for the whole test (keys by X keycode in a locked layout group, which
# xdotool cannot do), the layouts of the test's X server, and the checks of a step and of the
# About window by keys. Source after lib.sh; the main window is in E2E_MAIN.

# Started once the X server is up: a start of Python for each key takes long on a busy machine.
e2e_start_keys() {
  coproc E2E_KEYS { exec python3 "$here/xkb_keys.py" serve; }
  E2E_PIDS+=("$E2E_KEYS_PID")
}
e2e_keys() {
  local answer=""
  echo "$*" >&"${E2E_KEYS[1]}"
  read -r answer <&"${E2E_KEYS[0]}" || true
  [ "$answer" = ok ] || fail "xkb_keys.py $*: ${answer:-no answer}"
}

# Sets the layouts of the test's X server; the optional group (0 is the first) is locked.
e2e_set_layouts() { # layouts [group]
  setxkbmap -layout "$1" || fail "setxkbmap -layout $1"
  e2e_keys group "${2:-0}"
}

# Presses keys (keycodes, held together) and checks the step they make in the caption.
e2e_key_step() { # month|year +1|-1 keycode...
  local kind=$1 delta=$2
  shift 2
  e2e_keys press "$@"
  "e2e_step_$kind" "$delta"
  e2e_expect_caption "$E2E_MAIN"
}

# "&About" by the keys given shows the About window captioned so, and its button by the other
# keys given hides it again, leaving the main window active with its caption.
e2e_about_and_back() { # "show keycodes" "hide keycodes" caption
  local about
  # shellcheck disable=SC2086 # each argument is a list of keycodes
  e2e_keys press $1
  about=$(e2e_wait_window_named "$3")
  e2e_wait_active "$about"
  # shellcheck disable=SC2086
  e2e_keys press $2
  e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed after keys $2"
  e2e_wait_active "$E2E_MAIN"
  e2e_app_alive || fail "the program ended on the About window's button"
  e2e_expect_caption "$E2E_MAIN"
}
