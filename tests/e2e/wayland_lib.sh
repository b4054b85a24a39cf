# shellcheck shell=bash disable=SC2034
# A private Wayland session for the end-to-end tests, sourced after lib.sh: weston on a
# socket of its own in a runtime folder of its own (headless, or in a private Xvfb, where
# xdotool gives it a real pointer and keyboard), a private session bus with the accessibility
# bus on it, and a reader that drives the program through AT-SPI. Everything is stopped by
# process id.

. "$(dirname "${BASH_SOURCE[0]}")/lib_a11y.sh"
command -v weston >/dev/null || e2e_skip "weston is not installed"
a11y_require

# The preload library that sets the program's clock (libfaketime), in WL_FAKETIME_LIB.
WL_FAKETIME_LIB=$(e2e_faketime_lib)
[ -n "$WL_FAKETIME_LIB" ] || e2e_skip "libfaketime is not installed"

# Starts Xvfb alone for weston's X11 backend: weston is its only client and takes the pointer
# and keys that xdotool sends. The display is in WL_X_DISPLAY. Weston's window (its output,
# at most 1000 x 700) lies at the screen's top-left corner, so the screen's far corner is
# outside it.
wl_start_xvfb() {
  e2e_start_xvfb -screen 0 1024x768x24
  WL_X_DISPLAY=$E2E_XVFB_DISPLAY
}
wl_xdotool() { DISPLAY=$WL_X_DISPLAY xdotool "$@"; }

# Starts weston with the given backend options on a socket of its own; exports
# XDG_RUNTIME_DIR and WAYLAND_DISPLAY and unsets DISPLAY, so that nothing reaches an X server.
wl_start_weston() {
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  WAYLAND_DISPLAY=datora-e2e
  # The desktop shell, and no configuration of the machine's or the user's.
  DISPLAY=${WL_X_DISPLAY:-} env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET weston --no-config --shell=desktop-shell.so \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 "$@" >"$E2E_TMP/weston.log" 2>&1 &
  WL_WESTON_PID=$!
  E2E_PIDS+=("$WL_WESTON_PID")
  A11Y_PIDS+=("$WL_WESTON_PID")
  local i
  for i in $(seq 1 100); do
    # The socket is there once weston listens; the shell's client starts right after.
    if [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
      export WAYLAND_DISPLAY
      unset DISPLAY
      return 0
    fi
    kill -0 "$WL_WESTON_PID" 2>/dev/null || break
    sleep 0.1
  done
  e2e_skip "weston did not start: $(tail -n 5 "$E2E_TMP/weston.log")"
}

# Starts the program natively on the compositor with Qt's AT-SPI bridge always on and the
# test's own system locale, the program's Wayland traffic in wayland.log; the program's pid is
# in E2E_APP_PID.
wl_start_program() {
  # Under the sanitizers, no leak check: Qt's Wayland plugin and Mesa's EGL leave what they
  # set up for the display to the end of the process, and their stacks stop in
  # libwayland-client or an unloaded driver, where no suppression can tell them from ours
  # (whole stacks would; they make the program start four times slower). Our own code is
  # leak-checked by the X11 runs; memory errors and undefined behaviour are checked here too.
  QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" e2e_exec_with_system_locale "$@" \
    >"$E2E_TMP/app.log" 2>"$E2E_TMP/wayland.log" &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  export E2E_APP_PID
}

# Starts the program (as wl_start_program) with its clock at 15 December 9999, so that the
# end of the calendar's range is one step away; the date is in E2E_Y, E2E_M, E2E_D. Monotonic
# time stays real for Qt's timers; the sanitizers' runtime may then come second.
wl_start_program_at_the_end() {
  E2E_Y=9999 E2E_M=12 E2E_D=15
  FONTCONFIG_FILE=$(e2e_private_font_cache) LD_PRELOAD=$WL_FAKETIME_LIB \
    FAKETIME="@9999-12-15 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" wl_start_program "$@"
}

wl_reader() {
  "$A11Y_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/wayland_reader.py" "$@" ||
    fail "reader step '$*' failed; program output: $(tail -n 20 "$E2E_TMP/app.log")"
}

# ---- Weston's own view of the windows (weston --debug) --------------------------------------

# Prints "left top right bottom" of the view of the program's toplevel with the given title on
# weston's output, from weston's scene graph; nothing when it has no view there (hidden or
# minimised).
wl_view() {
  timeout 5 weston-debug scene-graph 2>/dev/null |
    awk -v title="top-level window '$1' of datora" '
      index($0, title) {found = 1; next}
      found && /position:/ {gsub(/[(),]|->/, " "); print $2, $3, $4, $5; exit}' || true
}
wl_view_is() { [ "$(wl_view "$1")" = "$2" ]; }
wl_view_gone() { [ -z "$(wl_view "$1")" ]; }
wl_has_view() { [ -n "$(wl_view "$1")" ]; }

# ---- The program's Wayland traffic ---------------------------------------------------------

# The main window's toplevel: the first one the program made.
wl_main_toplevel() {
  sed -n 's/.*get_toplevel(new id xdg_toplevel@\([0-9]*\)).*/\1/p' "$E2E_TMP/wayland.log" | head -n 1
}
# The main window's surface: the one its toplevel was made for.
wl_main_surface() {
  sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@\([0-9]*\)).*/\1/p' \
    "$E2E_TMP/wayland.log" | head -n 1
}
# The number of lines the traffic holds so far: a mark for the checks below.
wl_mark() { wc -l <"$E2E_TMP/wayland.log"; }
# Since the mark, weston gave the pointer's focus to the surface (wl_pointer.enter).
wl_pointer_entered() { # mark surface
  awk -v mark="$1" -v surface="wl_surface@$2," '
    NR > mark && /\] wl_pointer@[0-9]+\.enter\(/ && index($0, surface) {found = 1}
    END {exit !found}' "$E2E_TMP/wayland.log"
}
# Puts weston's pointer at a point of its output over the given surface, once weston reports
# that surface under the pointer. Weston's X11 backend takes no motion until the pointer has
# entered its window, and Xvfb starts with the pointer already inside: the pointer first
# leaves weston's window, so that weston always sees it come in.
wl_pointer_to() { # x y surface
  local mark
  mark=$(wl_mark)
  wl_xdotool mousemove 1020 760
  wl_xdotool mousemove "$1" "$2"
  e2e_poll 20 wl_pointer_entered "$mark" "$3" ||
    fail "weston did not report the pointer at $1, $2 on wl_surface@$3"
}
# The surface of the newest toplevel with the given title (a window hidden and shown again has a
# new one).
wl_surface_titled() {
  awk -v title="set_title(\"$1\")" '
    match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), ids, /@|[,)]/); surface_of[ids[2]] = ids[4]
    }
    match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), ids, /@|[.)]/); toplevel_of[ids[4]] = surface_of[ids[2]]
    }
    index($0, title) && match($0, /xdg_toplevel@[0-9]+\.set_title/) {
      split(substr($0, RSTART, RLENGTH), ids, /@|\./); found = toplevel_of[ids[2]]
    }
    END {print found}' "$E2E_TMP/wayland.log"
}
# Since the mark, the program asked weston to move a window interactively (xdg_toplevel.move).
wl_move_asked() { # mark
  awk -v mark="$1" 'NR > mark && /-> xdg_toplevel@[0-9]+\.move\(/ {found = 1} END {exit !found}' \
    "$E2E_TMP/wayland.log"
}
# Drags the window with the given title by its decoration's title bar, dx and dy pixels.
wl_drag_window() { # title dx dy
  local left top right bottom mark
  read -r left top right bottom < <(wl_view "$1")
  [ -n "$bottom" ] || fail "weston shows no window '$1' to drag"
  wl_pointer_to $((left + 100)) $((top + 15)) "$(wl_surface_titled "$1")"
  mark=$(wl_mark)
  wl_xdotool mousedown 1
  e2e_poll 20 wl_move_asked "$mark" || fail "a press on the title bar of '$1' started no move"
  wl_xdotool mousemove $((left + 100 + $2)) $((top + 15 + $3))
  e2e_poll 20 wl_view_is "$1" "$((left + $2)) $((top + $3)) $((right + $2)) $((bottom + $3))" ||
    fail "'$1' is at $(wl_view "$1") after the drag, expected $((left + $2)) $((top + $3)) ..."
  wl_xdotool mouseup 1
}
# Since the mark, the toplevel was minimised, and the program made no window with the given
# title before weston gave the keyboard back to the surface (the restore).
wl_hidden_until_restored() { # mark toplevel surface title
  awk -v mark="$1" -v minimise="-> xdg_toplevel@$2.set_minimized()" \
    -v restore="wl_surface@$3," -v title="set_title(\"$4\")" '
    NR <= mark {next}
    !minimised {if (index($0, minimise)) minimised = NR; next}
    !restored && /\] wl_keyboard@[0-9]+\.enter\(/ && index($0, restore) {restored = NR}
    !shown && index($0, title) {shown = NR}
    END {exit !(minimised && restored && (!shown || shown > restored))}' "$E2E_TMP/wayland.log"
}
# Since the mark, the compositor configured the toplevel maximised (a size of its own) and,
# after that, normal again (no size: the window's own).
wl_maximize_undone() { # mark toplevel
  awk -v mark="$1" -v event="] xdg_toplevel@$2.configure(" '
    NR <= mark || !index($0, event) {next}
    /configure\(0, 0,/ {if (maximized) undone = 1; next}
    {maximized = 1}
    END {exit !undone}' "$E2E_TMP/wayland.log"
}
