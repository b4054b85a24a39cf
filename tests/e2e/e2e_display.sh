#!/usr/bin/env bash
# The display check asks the display itself. Every display that answers starts the program
# (an X server reached only through its abstract socket from a private /tmp, the right
# cookie, an X server beside a stale Wayland name); every one that does not gives exactly
# one line on standard error that says why, and exit code 1, never Qt's plugin abort: names
# that are no display names, no server, no TCP listener, no such screen, a wrong or missing
# cookie, a Wayland socket that is gone or stale, no runtime folder.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

e2e_start_x
good=$DISPLAY
number=${good#:}

runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
empty_runtime=$E2E_TMP/empty-runtime
mkdir -m 700 "$empty_runtime"

# Every case starts from the same environment: no display of any kind named, no cookie file.
clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE
  QT_QPA_PLATFORM= XAUTHORITY="$E2E_TMP/no-such-xauthority" XDG_RUNTIME_DIR="$runtime")

# Runs the program with the variables before "--" and the arguments after it; it must end with
# exit code 1 and exactly one line on standard error, which matches the pattern (grep -E).
expect_refusal() {
  local what=$1 pattern=$2 vars=() code
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  set +e
  "${clean_env[@]}" "${vars[@]}" timeout 20 "$app" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  code=$?
  set -e
  local err
  err=$(cat "$E2E_TMP/err")
  [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1; standard error: $err"
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || fail "$what: not one line on standard error: $err"
  [ ! -s "$E2E_TMP/out" ] || fail "$what: printed on standard output: $(cat "$E2E_TMP/out")"
  grep -Eq -- "$pattern" "$E2E_TMP/err" || fail "$what: unclear line: $err"
  echo "ok  $what: $err"
}

app_window_shown() {
  [ -n "$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n 1)" ]
}

# Starts the program like expect_refusal; it must show its window on the X server named in
# DISPLAY with nothing on standard error, and end with 0 on SIGTERM.
expect_start() {
  local what=$1 vars=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  "${clean_env[@]}" "${vars[@]}" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/app.log" &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  # A generous bound: under a sanitizer and a busy machine, start-up can take many seconds.
  e2e_poll 60 app_window_shown ||
    fail "$what: no window appeared; standard error: $(cat "$E2E_TMP/app.log")"
  [ ! -s "$E2E_TMP/app.log" ] || fail "$what: printed on standard error: $(cat "$E2E_TMP/app.log")"
  kill -TERM "$E2E_APP_PID"
  e2e_expect_exit 0 "SIGTERM ($what)"
  echo "ok  $what: started"
}

# ---- X display names -----------------------------------------------------------------------
expect_refusal "DISPLAY=garbage" '^datora: DISPLAY=garbage is not a display name$' \
  DISPLAY=garbage
expect_refusal "DISPLAY=:abc" '^datora: DISPLAY=:abc is not a display name$' DISPLAY=:abc
expect_refusal "-display :abc" '^datora: DISPLAY=:abc is not a display name$' \
  DISPLAY="$good" -- -display :abc
expect_refusal "no DISPLAY" '^datora: no display found \(DISPLAY is not set\); .*xvfb-run'

# A display number with no server on it, held for the whole test against X servers starting
# meanwhile (other tests run in parallel): its lock file, and its abstract socket bound but
# not listening, so that connecting to it is refused as to a server that is not there.
python3 "$here/mute_display.py" refuse x "$((number + 1))" >"$E2E_TMP/held" &
E2E_PIDS+=($!)
e2e_poll 20 test -s "$E2E_TMP/held" || fail "no display number could be held"
free=$(cat "$E2E_TMP/held")
expect_refusal "DISPLAY=:$free (no server)" \
  "^datora: no X server answers on display :$free; .*xvfb-run" DISPLAY=":$free"
# A TCP display with nothing listening.
tcp=0
while (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + tcp))") 2>/dev/null ||
  (exec 3<>"/dev/tcp/::1/$((6000 + tcp))") 2>/dev/null; do
  tcp=$((tcp + 1))
done
expect_refusal "DISPLAY=localhost:$tcp (no TCP listener)" \
  "^datora: no X server answers on display localhost:$tcp; " DISPLAY="localhost:$tcp"

# A screen the server does not have.
expect_refusal "DISPLAY=$good.7" "^datora: the X server on display $good.7 has no screen 7$" \
  DISPLAY="$good.7"
expect_start "DISPLAY=$good.0" DISPLAY="$good.0" -- "$app"

# ---- Authorization -------------------------------------------------------------------------
# A second server that admits only clients with its cookie.
cookie() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n'; }
server_auth=$E2E_TMP/server.xauth
xauth -q -f "$server_auth" add :0 MIT-MAGIC-COOKIE-1 "$(cookie)" 2>/dev/null
xauth -q -f "$server_auth" list >/dev/null || fail "xauth cannot write $server_auth"
e2e_start_xvfb -auth "$server_auth" -screen 0 640x480x24
guarded=$E2E_XVFB_DISPLAY
right_auth=$E2E_TMP/right.xauth
wrong_auth=$E2E_TMP/wrong.xauth
xauth -q -f "$right_auth" add "$guarded" MIT-MAGIC-COOKIE-1 \
  "$(xauth -f "$server_auth" list | awk '{print $3}')" 2>/dev/null
xauth -q -f "$wrong_auth" add "$guarded" MIT-MAGIC-COOKIE-1 "$(cookie)" 2>/dev/null
# The server listens before it has read its authorization file: ready once the cookie admits.
e2e_poll 20 env XAUTHORITY="$right_auth" xprop -display "$guarded" -root >/dev/null 2>&1 ||
  fail "the server on $guarded does not admit its own cookie"

expect_refusal "a wrong cookie" \
  "^datora: the X server on display $guarded refused the connection \(.*(MAGIC-COOKIE|[Aa]uthoriz).*\)$" \
  DISPLAY="$guarded" XAUTHORITY="$wrong_auth"
expect_refusal "no cookie" \
  "^datora: the X server on display $guarded refused the connection \(.*[Aa]uthoriz.*\)$" \
  DISPLAY="$guarded"
# xdotool looks for the window on that server, with the same cookie.
DISPLAY=$guarded XAUTHORITY=$right_auth \
  expect_start "the right cookie" DISPLAY="$guarded" XAUTHORITY="$right_auth" -- "$app"

# ---- Wayland names that do not answer ------------------------------------------------------
# A socket file whose compositor is gone.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
  "$runtime/wl-stale"
expect_refusal "WAYLAND_DISPLAY=wl-gone, no DISPLAY" \
  "^datora: no Wayland compositor answers on $runtime/wl-gone, and DISPLAY is not set; .*xvfb-run" \
  WAYLAND_DISPLAY=wl-gone
expect_refusal "a stale Wayland socket, no DISPLAY" \
  "^datora: no Wayland compositor answers on $runtime/wl-stale, and DISPLAY is not set; " \
  WAYLAND_DISPLAY=wl-stale
expect_refusal "an absolute WAYLAND_DISPLAY that is gone, no DISPLAY" \
  "^datora: no Wayland compositor answers on $runtime/wl-gone, and DISPLAY is not set; " \
  WAYLAND_DISPLAY="$runtime/wl-gone"
expect_refusal "a Wayland session with an empty XDG_RUNTIME_DIR, no DISPLAY" \
  "^datora: no Wayland compositor answers on $empty_runtime/wayland-0, and DISPLAY is not set; " \
  XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$empty_runtime"
expect_refusal "WAYLAND_DISPLAY=wayland-0 with XDG_RUNTIME_DIR empty, no DISPLAY" \
  "^datora: no Wayland compositor can be reached at wayland-0 \(XDG_RUNTIME_DIR is empty or not set\), and DISPLAY is not set; " \
  WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=
expect_refusal "WAYLAND_DISPLAY=wl-gone and a bad DISPLAY" \
  "^datora: no Wayland compositor answers on $runtime/wl-gone, and DISPLAY=:abc is not a display name$" \
  WAYLAND_DISPLAY=wl-gone DISPLAY=:abc
# Beside an X server that answers, the program uses X without a word about Wayland.
expect_start "WAYLAND_DISPLAY=wl-gone and a working DISPLAY" \
  WAYLAND_DISPLAY=wl-gone DISPLAY="$good" -- "$app"
expect_start "a Wayland session with an empty XDG_RUNTIME_DIR and a working DISPLAY" \
  XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$empty_runtime" DISPLAY="$good" -- "$app"

# ---- A platform chosen explicitly is kept ---------------------------------------------------
expect_refusal "QT_QPA_PLATFORM=wayland with wl-gone beside a working DISPLAY" \
  "^datora: no Wayland compositor answers on $runtime/wl-gone; " \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-gone DISPLAY="$good"
expect_refusal "-platform xcb with DISPLAY=garbage" \
  '^datora: DISPLAY=garbage is not a display name$' \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-gone DISPLAY=garbage -- -platform xcb
expect_start "QT_QPA_PLATFORM=xcb with wl-gone" \
  QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wl-gone DISPLAY="$good" -- "$app"

# ---- A private /tmp -------------------------------------------------------------------------
# The X server's file socket is hidden, its abstract socket still answers.
private_tmp=()
if unshare -m true 2>/dev/null; then
  private_tmp=(unshare -m)
elif unshare -rm true 2>/dev/null; then
  private_tmp=(unshare -rm)
else
  e2e_skip "no mount namespace can be made here (unshare -m and -rm fail) for a private /tmp"
fi
# What a private /tmp hides is the servers' file sockets: only that folder is covered, so that
# the build tree and the sanitizers' files (which may live in /tmp) stay in reach.
inside='mount -t tmpfs tmpfs /tmp/.X11-unix && [ -z "$(ls -A /tmp/.X11-unix)" ] &&
  exec "$0"'
expect_start "a private /tmp" DISPLAY="$good" -- "${private_tmp[@]}" sh -c "$inside" "$app"
