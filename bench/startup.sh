#!/usr/bin/env bash
# Start-up comparison of Datora with the two floors it cannot beat: a bare Qt window, and a
# Qt window that paints a few lines of text.
#
#   bench/startup.sh [path/to/datora ...]  # default: builds and uses <build dir>/app/datora
#   RUNS=20 bench/startup.sh               # runs per program (default 15, at least 10)
#
# More than one Datora binary (say, before and after a change) are measured in the same
# interleaved rounds, each under its path.
#
# Builds the probe and the reference programs (bench/refs/) in DATORA_BENCH_BUILD_DIR
# (default build/default), then starts the programs interleaved (bare, text, Datora, bare,
# …), each run on its own fresh Xvfb, after one unmeasured warm-up round. For every run
# bench/startup_probe reports, from X events, the time from exec to the MapNotify of the
# program's window and to the first drawing in it, the CPU time the program had used by each
# of them (steadier than the wall clock on a busy machine), and RSS and PSS from smaps_rollup
# 500 ms after the map (PSS shrinks when other processes share the same libraries). Prints
# medians, min and max, and each median's ratio to the bare window and to the text floor.
# The figures are only printed, never checked.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
runs=${RUNS:-15}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 10)); then
  echo "startup: RUNS must be a number of at least 10" >&2
  exit 2
fi
targets=(startup_probe ref_bare_window ref_text_window)
datoras=("$@")
if [ ${#datoras[@]} -eq 0 ]; then
  targets+=(datora)
  datoras=("$build_dir/app/datora")
fi
cmake --preset default -B "$build_dir" -DDATORA_BENCH=ON >/dev/null
if [ ! -f "$build_dir/bench/Makefile" ]; then
  echo "startup: bench/ is built only with Google Benchmark (Debian: libbenchmark-dev)" >&2
  exit 1
fi
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}" >/dev/null
probe=$build_dir/bench/startup_probe
if [ ! -x "$probe" ]; then
  echo "startup: the probe needs the X11 and Xdamage headers (libx11-dev libxdamage-dev)" >&2
  exit 1
fi

programs=("$build_dir/bench/ref_bare_window" "$build_dir/bench/ref_text_window")
labels=("bare window" "text floor")
for datora in "${datoras[@]}"; do
  if [ ! -x "$datora" ]; then
    echo "startup: no Datora binary at $datora" >&2
    exit 1
  fi
  programs+=("$datora")
  if [ $# -le 1 ]; then
    labels+=("datora")
  else
    labels+=("$datora")
  fi
done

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

# One run of program number $1 on a fresh Xvfb, which names its free display once it accepts
# clients; the probe's line goes to file $2.
run_once() {
  local display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/displayfd" \
    2>>"$tmp/xvfb.log" &
  xvfb_pid=$!
  read -r display <"$tmp/displayfd" || true
  if [ -z "$display" ]; then
    echo "startup: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" XDG_RUNTIME_DIR="$tmp/runtime" \
    "$probe" "${programs[$1]}" >>"$2" 2>>"$tmp/probe.log" || true
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

for p in "${!programs[@]}"; do
  run_once "$p" /dev/null
done
for ((i = 0; i < runs; ++i)); do
  for p in "${!programs[@]}"; do
    run_once "$p" "$tmp/$p"
  done
done

# median min max of column $2 of file $1, scaled by $3
stats() {
  awk -v c="$2" -v s="$3" '{ print $c / s }' "$1" | sort -g |
    awk '{ v[NR] = $1 }
         END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
               print m, v[1], v[NR] }'
}

echo "Start-up, $runs interleaved runs per program, each on its own Xvfb ($(nproc) CPUs, load$(
  uptime | sed 's/.*load average//'))"
for p in "${!programs[@]}"; do
  touch "$tmp/$p"
  count=$(wc -l <"$tmp/$p")
  if ((count < runs)); then
    echo "startup: ${labels[$p]}: only $count of $runs runs showed a window:" >&2
    cat "$tmp/probe.log" >&2
    exit 1
  fi
done
width=30
for label in "${labels[@]}"; do
  if ((${#label} + 2 > width)); then
    width=$((${#label} + 2))
  fi
done
for metric in "1 1 exec to window mapped (ms)" "2 1 exec to first drawing (ms)" \
  "5 1 CPU time until mapped (ms)" "6 1 CPU time until drawn (ms)" \
  "3 1024 RSS once shown (MiB)" "4 1024 PSS once shown (MiB)"; do
  read -r column scale title <<<"$metric"
  printf '\n%-*s %8s %8s %8s %7s %7s\n' "$width" "$title" median min max "/bare" "/text"
  read -r bare _ _ <<<"$(stats "$tmp/0" "$column" "$scale")"
  read -r text _ _ <<<"$(stats "$tmp/1" "$column" "$scale")"
  for p in "${!programs[@]}"; do
    read -r median low high <<<"$(stats "$tmp/$p" "$column" "$scale")"
    awk -v w="$width" -v n="  ${labels[$p]}" -v m="$median" -v l="$low" -v h="$high" \
      -v b="$bare" -v t="$text" 'BEGIN { printf "%-*s %8.1f %8.1f %8.1f %7.2f %7.2f\n", w, n,
                                         m, l, h, m / b, m / t }'
  done
done
