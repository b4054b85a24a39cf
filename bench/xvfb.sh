# shellcheck shell=bash disable=SC2154
# Shared by the whole-program benchmarks: a private temporary folder (removed on exit, with
# a runtime folder for Qt) and one fresh Xvfb per run, which names its free display once it
# accepts clients. Source it after setting bench_name (used in messages).

tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -m 700 "$tmp/runtime"
mkfifo "$tmp/displayfd"

# Starts an Xvfb; its display number goes to the variable display, its pid to xvfb_pid.
bench_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/displayfd" \
    2>>"$tmp/xvfb.log" &
  xvfb_pid=$!
  display=
  read -r display <"$tmp/displayfd" || true
  if [ -z "$display" ]; then
    echo "$bench_name: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
}

# Stops the Xvfb bench_start_xvfb started.
bench_stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
