#!/usr/bin/env bash
# The display check re-derives which display Qt will connect to, so that a display that does
# not answer gives one line instead of Qt's abort. Here the installed Qt itself is asked, with
# no check before it, in each environment the check tells apart: the platform Qt ends on (or
# its abort) must be the one this table names, and the check must agree: fail where Qt fails,
# send the program to xcb where Qt would reach X only after a failed Wayland attempt, and
# otherwise leave the choice to Qt. A newer Qt that chooses otherwise fails this test.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
verdict=$1
ulimit -c 0 # Qt's abort leaves no core file behind

command -v weston >/dev/null || e2e_skip "weston is not installed"
e2e_start_xvfb -screen 0 640x480x24
good=$E2E_XVFB_DISPLAY

runtime=$E2E_TMP/runtime
empty_runtime=$E2E_TMP/empty-runtime
default_runtime=$E2E_TMP/default-runtime
mkdir -m 700 "$runtime" "$empty_runtime" "$default_runtime"
weston_up() { [ -S "$1/$2" ] && [ -e "$1/$2.lock" ]; }
start_weston() { # runtime folder, socket name
  XDG_RUNTIME_DIR=$1 env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u DISPLAY weston --no-config \
    --backend=headless-backend.so --socket="$2" --idle-time=0 >"$E2E_TMP/weston-$2.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_poll 20 weston_up "$1" "$2" ||
    e2e_skip "weston cannot start here: $(tail -n 3 "$E2E_TMP/weston-$2.log")"
}
start_weston "$runtime" wl-test
# A compositor on the default name that nothing names.
start_weston "$default_runtime" wayland-0
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wl-stale"

clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE
  QT_QPA_PLATFORM= XAUTHORITY="$E2E_TMP/no-such-xauthority" XDG_RUNTIME_DIR="$runtime")

# expect WHAT QT OURS [VAR=value ...] [-- Qt options]: QT is the platform Qt ends on or
# "fails", OURS the check's verdict (fails, xcb, default).
expect() {
  local what=$1 want_qt=$2 want_ours=$3 vars=() qt ours
  shift 3
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  qt=$("${clean_env[@]}" "${vars[@]}" timeout 20 "$verdict" qt "$@" 2>"$E2E_TMP/qt.err") || qt=fails
  ours=$("${clean_env[@]}" "${vars[@]}" timeout 20 "$verdict" check "$@" 2>"$E2E_TMP/check.err") ||
    fail "$what: the check itself failed: $(cat "$E2E_TMP/check.err")"
  [ "$qt" = "$want_qt" ] ||
    fail "$what: Qt ended on '$qt', the check expects '$want_qt'; Qt said: $(head -c 600 "$E2E_TMP/qt.err")"
  [ "$ours" = "$want_ours" ] || fail "$what: the check decided '$ours', expected '$want_ours'"
  # Qt's own failure, not any other end.
  if [ "$qt" = fails ]; then
    grep -q 'no Qt platform plugin could be initialized' "$E2E_TMP/qt.err" ||
      fail "$what: Qt ended without its platform failure: $(head -c 600 "$E2E_TMP/qt.err")"
  fi
  # The check sends the program to xcb only where Qt would try Wayland first, and fail.
  local tried=no
  grep -Eq 'platform plugin "wayland"|wl_display' "$E2E_TMP/qt.err" && tried=yes
  if [ "$ours" = xcb ] && [ $tried = no ]; then
    fail "$what: Qt reached X without trying Wayland first"
  fi
  if [ "$ours" = default ] && [ "$qt" = xcb ] && [ $tried = yes ] &&
    [[ " ${vars[*]} " != *" QT_QPA_PLATFORM=wayland"* ]]; then
    fail "$what: Qt tried Wayland first, and the program would print its failure"
  fi
  echo "ok  $what: Qt $qt, check $ours"
}

# ---- X alone -------------------------------------------------------------------------------
expect "a working DISPLAY" xcb default DISPLAY="$good"
expect "no DISPLAY" fails fails
expect "DISPLAY=garbage" fails fails DISPLAY=garbage
expect "a screen the server lacks" fails fails DISPLAY="$good.7"
expect "-display before DISPLAY" fails fails DISPLAY="$good" -- -display garbage

# ---- Wayland, and which one Qt tries first ---------------------------------------------------
expect "a compositor named, no DISPLAY" wayland default WAYLAND_DISPLAY=wl-test
expect "a compositor by absolute path" wayland default WAYLAND_DISPLAY="$runtime/wl-test"
expect "a compositor beside a working DISPLAY" wayland default WAYLAND_DISPLAY=wl-test \
  DISPLAY="$good"
expect "WAYLAND_DISPLAY beats XDG_SESSION_TYPE=x11" wayland default WAYLAND_DISPLAY=wl-test \
  XDG_SESSION_TYPE=x11 DISPLAY="$good"
expect "a Wayland session finds wayland-0" wayland default XDG_SESSION_TYPE=wayland \
  XDG_RUNTIME_DIR="$default_runtime"
expect "wayland-0 unnamed is not tried" xcb default XDG_RUNTIME_DIR="$default_runtime" \
  DISPLAY="$good"
expect "a compositor gone, a working DISPLAY" xcb xcb WAYLAND_DISPLAY=wl-gone DISPLAY="$good"
expect "a stale socket, a working DISPLAY" xcb xcb WAYLAND_DISPLAY=wl-stale DISPLAY="$good"
expect "WAYLAND_DISPLAY empty, a working DISPLAY" xcb xcb WAYLAND_DISPLAY= DISPLAY="$good"
expect "a Wayland session without its runtime folder" xcb xcb XDG_SESSION_TYPE=wayland \
  XDG_RUNTIME_DIR="$empty_runtime" DISPLAY="$good"
expect "no runtime folder at all" xcb xcb WAYLAND_DISPLAY=wl-test XDG_RUNTIME_DIR= \
  DISPLAY="$good"
expect "a compositor gone, no DISPLAY" fails fails WAYLAND_DISPLAY=wl-gone

# ---- A platform chosen explicitly ------------------------------------------------------------
expect "QT_QPA_PLATFORM=wayland, gone, beside X" fails fails QT_QPA_PLATFORM=wayland \
  WAYLAND_DISPLAY=wl-gone DISPLAY="$good"
expect "QT_QPA_PLATFORM=xcb beside a compositor" xcb default QT_QPA_PLATFORM=xcb \
  WAYLAND_DISPLAY=wl-test DISPLAY="$good"
expect "a list: the first that answers" xcb default "QT_QPA_PLATFORM=wayland;xcb" \
  WAYLAND_DISPLAY=wl-gone DISPLAY="$good"
expect "a list: none answers" fails fails "QT_QPA_PLATFORM=wayland;xcb" WAYLAND_DISPLAY=wl-gone \
  DISPLAY=garbage
expect "-platform beats QT_QPA_PLATFORM" xcb default QT_QPA_PLATFORM=wayland \
  WAYLAND_DISPLAY=wl-gone DISPLAY="$good" -- -platform xcb
expect "offscreen needs no display" offscreen default QT_QPA_PLATFORM=offscreen
