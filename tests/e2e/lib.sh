# Shared helpers for the end-to-end tests: a private Xvfb with a window manager, started
# on a free display and stopped by process id.
set -euo pipefail

E2E_PIDS=()
E2E_TMP=$(mktemp -d)

# No test depends on the D-Bus packages a machine has. Without a session bus address Qt's
# D-Bus library autolaunches a bus through dbus-launch where dbus-x11 is installed; that
# inherits the program's preload (the sanitizers' runtime, libfaketime) and never answers, and
# the program waits for it. A test that needs a bus starts its own (lib_a11y.sh); every other
# program under test is given an address that leads nowhere and starts nothing.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  # A file system mounted in the test's folders by a service its bus started (the document
  # portal mounts one in the runtime folder) may still be there, or going, as the bus ends:
  # unmounted lazily first, then the folder goes, given a moment for an unmount under way.
  local _ mount_point tries
  while read -r _ mount_point _; do
    case "$mount_point" in "$E2E_TMP"/*)
      fusermount3 -uz "$mount_point" 2>/dev/null || umount -l "$mount_point" 2>/dev/null || true ;;
    esac
  done </proc/self/mounts
  for tries in 1 2 3 4 5; do
    rm -rf "$E2E_TMP" 2>/dev/null && return 0
    sleep 0.2
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/lib_fail.sh"

# Ends the test as skipped (ctest's SKIP_RETURN_CODE), with the reason.
e2e_skip() {
  echo "SKIP: $*"
  exit 77
}

# A process that has ended and been waited for: its id may soon belong to another process,
# so the clean-up must not stop it.
e2e_forget_pid() {
  local pid remaining=()
  for pid in "${E2E_PIDS[@]}"; do
    [ "$pid" = "$1" ] || remaining+=("$pid")
  done
  E2E_PIDS=("${remaining[@]}")
}

# Starts an Xvfb on a free display number with the given extra arguments; its display (":N")
# is in E2E_XVFB_DISPLAY. Xvfb's own -displayfd search takes no lock, and two servers starting on one number
# at once can each answer part of its connections, so a test's window would show on another
# test's server: the number is ours only once the server's lock file names our server and it
# listens. Numbers are drawn from 100 up, away from a desktop's own displays. Without
# -noreset the server resets when its last client leaves, and a program's second connection
# (Qt's, right after the display check's own) can land in the reset and be refused.
e2e_start_xvfb() {
  local attempt number pid i
  for attempt in $(seq 1 40); do
    number=$((100 + (RANDOM % 800)))
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -nolisten tcp -noreset "$@" >"$E2E_TMP/xvfb-$number.log" 2>&1 &
    pid=$!
    for i in $(seq 1 400); do
      kill -0 "$pid" 2>/dev/null || break
      # Its listening socket, asked of the kernel: a server started with -auth admits no probe.
      if [ "$({ tr -d ' \n' <"/tmp/.X$number-lock"; } 2>/dev/null)" = "$pid" ] &&
        grep -q " 01 .*@/tmp/.X11-unix/X$number\$" /proc/net/unix; then
        E2E_PIDS+=("$pid")
        E2E_XVFB_DISPLAY=":$number"
        return 0
      fi
      sleep 0.05
    done
    # Taken by another server, or not started: the next number.
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  fail "Xvfb did not start: $(cat "$E2E_TMP"/xvfb-*.log 2>/dev/null)"
}

# Starts Xvfb on a free display, then openbox; exports DISPLAY. Returns once openbox answers.
e2e_start_x() {
  e2e_start_xvfb -screen 0 1024x768x24
  export DISPLAY=$E2E_XVFB_DISPLAY
  # The window manager is started (again) until it has connected.
  local i wm="" up=0
  for i in $(seq 1 100); do
    if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
      if [ -n "$wm" ]; then
        wait "$wm" 2>/dev/null || true
        e2e_forget_pid "$wm"
      fi
      openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
      wm=$!
      E2E_PIDS+=("$wm")
    fi
    # The window manager is up once it owns the screen's WM selection.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      up=1
      break
    fi
    sleep 0.1
  done
  [ "$up" -eq 1 ] || fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
  kill -0 "$wm" 2>/dev/null || fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
  e2e_wm_answers "$wm"
}

e2e_current_desktop() { xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed -n 's/.* = //p'; }

# openbox started on a busy machine (while the font cache is being written again, say) can
# go idle after its start-up scan and manage no window until something on the root window
# changes. A switch to the second desktop and back, asked again until _NET_CURRENT_DESKTOP
# follows, both wakes it and proves that it acts on requests.
e2e_wm_answers() { # pid of the window manager
  local desktop i deadline=$((SECONDS + ${E2E_START_SECONDS:-60}))
  [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | sed -n 's/.* = //p')" -ge 2 ] 2>/dev/null ||
    xdotool set_num_desktops 2
  for desktop in 1 0; do
    until [ "$(e2e_current_desktop)" = "$desktop" ]; do
      [ "$SECONDS" -lt "$deadline" ] ||
        fail "openbox does not switch to desktop $desktop (at '$(e2e_current_desktop)'): $(cat "$E2E_TMP/openbox.log")"
      kill -0 "$1" 2>/dev/null || fail "openbox ended: $(cat "$E2E_TMP/openbox.log")"
      xdotool set_desktop "$desktop" 2>/dev/null || true
      for i in $(seq 1 10); do
        [ "$(e2e_current_desktop)" = "$desktop" ] && break
        sleep 0.05
      done
    done
  done
}

# A fontconfig configuration whose cache folder is the test's own, ahead of the system's;
# prints its path. A program under libfaketime takes the system's font caches for stale and
# writes them all again, and every program started after it then does the same: run beside
# the other tests, that slowed their start-up and kept their windows from being managed.
e2e_private_font_cache() {
  local conf="$E2E_TMP/fonts-private-cache.conf"
  if [ ! -e "$conf" ]; then
    mkdir -p "$E2E_TMP/fontconfig-cache"
    cat >"$conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$E2E_TMP/fontconfig-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
</fontconfig>
CONF
  fi
  echo "$conf"
}

# The preload library that sets a program's clock (libfaketime); prints nothing when it is
# not installed.
e2e_faketime_lib() { find /usr/lib -path '*/faketime/libfaketime.so.1' -print -quit 2>/dev/null || true; }
# The LD_PRELOAD list that starts the program on a faked clock: libfaketime, after the address
# sanitizer's runtime when the program is built with it (that runtime must come first).
e2e_faketime_preload() { # program
  local asan
  asan=$(ldd "$1" | awk '/libasan/ {print $3; exit}')
  echo "${asan:+$asan }$(e2e_faketime_lib)"
}

# Starts the program under test with the test's own system locale; its pid is in E2E_APP_PID
# (exported, so that the AT-SPI readers stop waiting when it ends).
e2e_start_app() {
  e2e_exec_with_system_locale "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  export E2E_APP_PID
}

# Whether the program under test has ended and was not waited for (by e2e_expect_exit).
e2e_watched_app_ended() {
  [ -n "${E2E_APP_PID:-}" ] || return 1
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    if [ "$pid" = "$E2E_APP_PID" ]; then
      ! kill -0 "$pid" 2>/dev/null
      return
    fi
  done
  return 1
}

# Fails at once when the program under test has ended and was not waited for: a wait for its
# window or its state could then only run out.
e2e_fail_if_app_ended() { # what is awaited
  e2e_watched_app_ended || return 0
  fail "the program ended while waiting for $1; its output: $(tail -n 20 "$E2E_TMP/app.log")"
}

# Waits until a visible window of the app's pid exists; prints its id. Start-up under the
# sanitizers on a machine busy with the other tests can take many seconds, so the wait is
# long; a program that ends meanwhile fails at once.
e2e_wait_window() {
  local id deadline=$((SECONDS + ${E2E_START_SECONDS:-60}))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    e2e_fail_if_app_ended "its first window"
    sleep 0.1
  done
  fail "no window appeared on $DISPLAY within ${E2E_START_SECONDS:-60} s; program output: $(cat "$E2E_TMP/app.log")"
}

# Waits until the window's title equals the expected text.
e2e_wait_title() {
  local id=$1 expected=$2 title="" deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    title=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [ "$title" = "$expected" ] && return 0
    e2e_fail_if_app_ended "the title '$expected' (it is '$title')"
    sleep 0.1
  done
  fail "title is '$title', expected '$expected'"
}

# ---- Waiting -------------------------------------------------------------------------------

# Runs the command every tenth of a second until it succeeds or the given seconds pass; fails
# at once when the program under test ends meanwhile.
e2e_poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  local ended
  while [ "$SECONDS" -lt "$deadline" ]; do
    # Asked before the command: a program that ends while the command runs (the very thing
    # a wait for its end waits for) gets the command's look before the wait gives up.
    ended=0
    ! e2e_watched_app_ended || ended=1
    "$@" && return 0
    [ "$ended" -eq 0 ] || e2e_fail_if_app_ended "'$*'"
    sleep 0.1
  done
  "$@"
}

e2e_is_viewable() {
  case "$(xwininfo -id "$1" 2>/dev/null)" in *"Map State: IsViewable"*) return 0 ;; esac
  return 1
}
e2e_is_hidden() { ! e2e_is_viewable "$1"; }
e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
e2e_app_alive() { kill -0 "$E2E_APP_PID" 2>/dev/null; }
e2e_app_ended() { ! e2e_app_alive; }
e2e_title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

# The viewable window of the app whose caption is exactly the given text; empty if none.
# By its UTF-8 caption, compared whole: xdotool's search by name matches the older Latin-1
# WM_NAME, which misses a caption such as "Über Datora".
e2e_window_named() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" != "$1" ] || echo "$id"
  done
}
e2e_has_window_named() { [ -n "$(e2e_window_named "$1")" ]; }

# Waits for exactly one viewable window of the app with the given caption; prints its id.
e2e_wait_window_named() {
  e2e_poll 20 e2e_has_window_named "$1" || fail "no window '$1' appeared"
  local ids
  ids=$(e2e_window_named "$1")
  [ "$(printf '%s\n' "$ids" | wc -l)" -eq 1 ] || fail "more than one window '$1': $ids"
  echo "$ids"
}

e2e_wait_active() {
  e2e_poll 20 e2e_is_active "$1" ||
    fail "window $1 ($(xdotool getwindowname "$1")) is not active;" \
      "active: $(xdotool getactivewindow getwindowname 2>/dev/null)"
}

# Waits until the app has ended and checks its exit code.
e2e_expect_exit() {
  local expected=$1 what=$2 code
  e2e_poll 30 e2e_app_ended || fail "the program did not end after $what"
  set +e
  wait "$E2E_APP_PID"
  code=$?
  set -e
  e2e_forget_pid "$E2E_APP_PID"
  [ "$code" -eq "$expected" ] ||
    fail "exit code $code after $what, expected $expected; output: $(cat "$E2E_TMP/app.log")"
}

# ---- Geometry and input --------------------------------------------------------------------

# Prints "x y" of the top-left corner of the window's client area on the screen.
e2e_client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    END {print x, y}'
}

# Prints "x y" of the outer top-left corner: the client origin less the window manager's frame.
e2e_frame_origin() {
  local x y left top
  read -r x y < <(e2e_client_origin "$1")
  read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - left)) $((y - top))"
}

# A left click at a point of the window's client area (real pointer events).
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# A left click at the middle of a control placed at left, top with width, height.
e2e_click_control() {
  e2e_click "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2))
}

# A left click on the close box that openbox's theme draws at the right end of the title bar:
# 12 x 12 pixels, its centre 11 pixels in from the frame's right edge and 10 below its top.
e2e_click_close_box() {
  local x y left right top
  read -r x y < <(e2e_client_origin "$1")
  read -r left right top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  local width
  width=$(xwininfo -id "$1" | awk '/^  Width:/ {print $2}')
  xdotool mousemove $((x + width + right - 11)) $((y - top + 10)) click 1
}

# The colour of one pixel of the window's client area, as ImageMagick names it.
e2e_pixel() {
  import -window "$1" -crop "1x1+$2+$3" +repage txt:- | sed -n '2p' | awk '{print $3}'
}

# Saves a picture of the whole screen as an artefact of the test run.
e2e_screenshot() {
  mkdir -p artefacts
  import -window root "artefacts/$1.png" || fail "screenshot $1 failed"
}

# ---- Dates and captions --------------------------------------------------------------------

# The program formats its dates by the system's locale configuration file, never by the
# environment. Every program under test runs with a file of the test's own bound over the
# system's in a private mount namespace (e2e_exec_with_system_locale), so that its captions
# are the same on every machine: LANG=C.UTF-8, the default long date pattern "mmmm d, yyyy"
# with the default English month names, checked exactly.
E2E_SYSTEM_LANG=C.UTF-8
# The windows' texts and letters are English whatever languages the machine running the tests
# has set: the program takes them from the user's LANGUAGE, LC_ALL, LC_MESSAGES and LANG. A
# test of another language sets its LANG for its program (LANGUAGE counts only under a
# messages locale that is not C).
export LANGUAGE=en
printf 'LANG=%s\n' "$E2E_SYSTEM_LANG" >"$E2E_TMP/system-locale"
# Each configuration file the system has (a link followed to its file) is covered; where there
# is none, the program finds none either and uses the same defaults. A preload meant for the
# program (libfaketime, the sanitizers' runtime) is set for the program alone: in the tools
# that set up the namespace, the two together hang.
e2e_locale_binds='for f in /etc/locale.conf /etc/default/locale; do
  if [ -f "$f" ]; then
    mount --bind "$0" "$f" || exit 125
  elif [ -e "$f" ]; then
    echo "the test cannot cover $f, which is no regular file" >&2
    exit 125
  fi
done
if [ -n "$E2E_PROGRAM_PRELOAD" ]; then
  set -- env -u E2E_PROGRAM_PRELOAD LD_PRELOAD="$E2E_PROGRAM_PRELOAD" "$@"
fi'
if [ "$(id -u)" -eq 0 ]; then
  e2e_locale_namespace=(unshare -m)
  e2e_locale_exec='exec "$@"'
else
  # A user's own mount namespace needs a user namespace where the user is root; a second one
  # maps the user back to their own ids, so that the session bus still knows the program.
  e2e_locale_namespace=(unshare -rm)
  e2e_locale_exec="exec unshare --user --map-user=$(id -u) --map-group=$(id -g) \"\$@\""
fi

# Replaces the shell (or the subshell of "&") by the command under the test's own system
# locale: the process id stays the command's. A test of another system locale names its own
# file in E2E_SYSTEM_LOCALE_FILE.
e2e_exec_with_system_locale() {
  export E2E_PROGRAM_PRELOAD=${LD_PRELOAD:-}
  unset LD_PRELOAD
  exec "${e2e_locale_namespace[@]}" sh -c "$e2e_locale_binds
$e2e_locale_exec" "${E2E_SYSTEM_LOCALE_FILE:-$E2E_TMP/system-locale}" "$@"
}
E2E_MONTHS=(January February March April May June July August September October November
  December)

# The calendar's date as the test expects it: E2E_Y, E2E_M, E2E_D; it starts on today.
read -r E2E_Y E2E_M E2E_D < <(date '+%Y %-m %-d')
E2E_Y=$((10#$E2E_Y))

e2e_leap() { (($1 % 4 == 0 && ($1 % 100 != 0 || $1 % 400 == 0))); }
e2e_days_in() { # year month
  local days=(0 31 28 31 30 31 30 31 31 30 31 30 31)
  if [ "$2" -eq 2 ] && e2e_leap "$1"; then echo 29; else echo "${days[$2]}"; fi
}
e2e_min() { echo $(($1 < $2 ? $1 : $2)); }

# The calendar's steps: the day is kept, clamped to the new month's length.
e2e_step_month() { # +1 or -1
  E2E_M=$((E2E_M + $1))
  if [ "$E2E_M" -gt 12 ]; then E2E_M=1 E2E_Y=$((E2E_Y + 1)); fi
  if [ "$E2E_M" -lt 1 ]; then E2E_M=12 E2E_Y=$((E2E_Y - 1)); fi
  E2E_D=$(e2e_min "$E2E_D" "$(e2e_days_in "$E2E_Y" "$E2E_M")")
}
e2e_step_year() { # +1 or -1; 29 February becomes the 28th first
  [ "$E2E_M" -eq 2 ] && [ "$E2E_D" -eq 29 ] && E2E_D=28
  E2E_Y=$((E2E_Y + $1))
}

e2e_caption() {
  printf '%s %d, %04d\n' "${E2E_MONTHS[$((E2E_M - 1))]}" "$E2E_D" "$E2E_Y"
}

e2e_caption_matches() { [ "$(xdotool getwindowname "$1" 2>/dev/null || true)" = "$(e2e_caption)" ]; }

# Waits until the window's caption shows the expected date; the optional second argument
# bounds the wait in seconds (for long runs of key strokes).
e2e_expect_caption() {
  e2e_poll "${2:-20}" e2e_caption_matches "$1" ||
    fail "caption is '$(xdotool getwindowname "$1")', expected '$(e2e_caption)'"
}

# ---- Window properties ---------------------------------------------------------------------

# One property of a window as xprop prints it after "=" (or after ":" for window ids).
e2e_prop() {
  xprop -id "$1" "$2" | sed 's/^[^=:]*[=:] *//'
}

# The group leader named in the window's WM_HINTS.
e2e_group_leader() {
  xprop -id "$1" WM_HINTS | sed -n 's/.*group leader: *//p'
}

# True when window A is above window B in the window manager's stacking order.
e2e_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local a b i=0 w
  for w in $order; do
    i=$((i + 1))
    [ $((w)) -eq "$1" ] && a=$i
    [ $((w)) -eq "$2" ] && b=$i
  done
  [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -gt "$b" ]
}

# Waits for the program's main window with its first caption and activates it; its window id
# is in E2E_MAIN.
e2e_wait_main() {
  E2E_MAIN=$(e2e_wait_window)
  e2e_wait_title "$E2E_MAIN" "Orlen's Datora"
  xdotool windowactivate --sync "$E2E_MAIN"
}

# Starts X and the program, and waits for its main window (e2e_wait_main).
e2e_start_program() {
  e2e_start_x
  e2e_start_app "$1"
  e2e_wait_main
}
