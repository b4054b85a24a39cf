#!/usr/bin/env bash
# Whole-program comparison of Datora with three references: the two floors it cannot beat (a
# bare Qt window, and a Qt window that paints a few lines of text) and its nearest peer on the
# same toolkit (Datora's main window built from Qt's QCalendarWidget, QPushButtons and
# QLabels, bench/refs/peer_window.cpp).
#
#   bench/startup.sh [path/to/datora ...]  # default: builds and uses <build dir>/app/datora
#   RUNS=20 bench/startup.sh               # runs per program (default 11, at least 10)
#   IDLE_MS=5000 KEYS=200 bench/startup.sh # length of the idle phase, month steps by key
#
# More than one Datora binary (say, before and after a change) are measured in the same
# interleaved rounds, each under its path.
#
# Builds the probe and the reference programs (bench/refs/) in DATORA_BENCH_BUILD_DIR
# (default build/default), then starts the programs interleaved (bare, text, peer, Datora,
# bare, …), each run on its own fresh Xvfb, after one unmeasured warm-up round. For every run
# bench/startup_probe reports, from X events: the time from exec to the MapNotify of the
# program's window, to its first drawing and to its first complete paint (the last drawing
# before the window stays undamaged for 200 ms), with the CPU time the program had used by
# then (steadier than the wall clock on a busy machine); RSS and PSS once shown; CPU ticks,
# context switches and drawings over IDLE_MS of idleness with the input focus on the window;
# and the CPU time, drawings and caption changes of KEYS month steps sent at once as key
# presses with XTEST: "h" (Datora's Next Month accelerator; the bare and text windows get the
# same keys, which they ignore, as the floor of receiving them) and Page Down for the peer's
# QCalendarWidget. Prints medians, min and max, each median's ratio to the bare window, the
# text floor and the peer, and the targets as met or missed. The figures are only printed,
# never checked. DATORA_BENCH_TARGETS=file also writes the target lines to that file.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
runs=${RUNS:-11}
idle_ms=${IDLE_MS:-5000}
keys=${KEYS:-200}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 10)); then
  echo "startup: RUNS must be a number of at least 10" >&2
  exit 2
fi
if ! [[ $idle_ms =~ ^[0-9]+$ && $keys =~ ^[0-9]+$ ]]; then
  echo "startup: IDLE_MS and KEYS must be numbers" >&2
  exit 2
fi
targets=(startup_probe ref_bare_window ref_text_window ref_peer_window)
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

programs=("$build_dir/bench/ref_bare_window" "$build_dir/bench/ref_text_window"
  "$build_dir/bench/ref_peer_window")
labels=("bare window" "text floor" "peer (QCalendarWidget)")
keysyms=(h h Next)
for datora in "${datoras[@]}"; do
  if [ ! -x "$datora" ]; then
    echo "startup: no Datora binary at $datora" >&2
    exit 1
  fi
  programs+=("$datora")
  keysyms+=(h)
  if [ $# -le 1 ]; then
    labels+=("datora")
  else
    labels+=("$datora")
  fi
done

bench_name=startup
. bench/xvfb.sh # the working folder is the tree's top

# One run of program number $1 on a fresh Xvfb, which names its free display once it accepts
# clients; the probe's line goes to file $2.
run_once() {
  local display
  bench_start_xvfb
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" XDG_RUNTIME_DIR="$tmp/runtime" \
    "$probe" --idle "$idle_ms" --keys "$keys" --key "${keysyms[$1]}" "${programs[$1]}" \
    >>"$2" 2>>"$tmp/probe.log" || true
  bench_stop_xvfb
}

started=$(date '+%Y-%m-%d %H:%M')
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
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

echo "Whole program, $runs interleaved runs per program, each on its own Xvfb, $started"
echo "($(nproc) CPUs, load average $load_before before and $(cut -d' ' -f1-3 /proc/loadavg)" \
  "after; the machine is shared: CPU times and counts are steadier than wall-clock times)"
for p in "${!programs[@]}"; do
  touch "$tmp/$p"
  count=$(wc -l <"$tmp/$p")
  if ((count < runs)); then
    echo "startup: ${labels[$p]}: only $count of $runs runs were measured:" >&2
    cat "$tmp/probe.log" >&2
    exit 1
  fi
done
width=38
for label in "${labels[@]}"; do
  if ((${#label} + 2 > width)); then
    width=$((${#label} + 2))
  fi
done
# column scale decimals title
metrics=(
  "1 1 1 exec to window mapped (ms)"
  "2 1 1 exec to first drawing (ms)"
  "7 1 1 exec to first complete paint (ms)"
  "5 1 1 CPU time until mapped (ms)"
  "8 1 1 CPU time until painted (ms)"
  "9 1 0 drawings until painted"
  "3 1024 1 RSS once shown (MiB)"
  "4 1024 1 PSS once shown (MiB)"
  "10 1 0 idle ${idle_ms} ms: CPU ticks"
  "13 1 2 idle ${idle_ms} ms: CPU time (ms)"
  "11 1 0 idle ${idle_ms} ms: context switches"
  "12 1 0 idle ${idle_ms} ms: drawings"
  "14 1 1 $keys month steps: CPU time (ms)"
  "15 1 0 $keys month steps: CPU ticks"
  "18 1 0 $keys month steps: context switches"
  "16 1 0 $keys month steps: drawings"
  "17 1 0 $keys month steps: caption changes"
  "19 1 0 $keys month steps: keys to quiet (ms)"
)
for metric in "${metrics[@]}"; do
  read -r column scale decimals title <<<"$metric"
  printf '\n%-*s %8s %8s %8s %7s %7s %7s\n' "$width" "$title" median min max "/bare" "/text" \
    "/peer"
  read -r bare _ _ <<<"$(stats "$tmp/0" "$column" "$scale")"
  read -r text _ _ <<<"$(stats "$tmp/1" "$column" "$scale")"
  read -r peer _ _ <<<"$(stats "$tmp/2" "$column" "$scale")"
  for p in "${!programs[@]}"; do
    read -r median low high <<<"$(stats "$tmp/$p" "$column" "$scale")"
    awk -v w="$width" -v n="  ${labels[$p]}" -v m="$median" -v l="$low" -v h="$high" \
      -v b="$bare" -v t="$text" -v q="$peer" -v d="$decimals" '
      function ratio(x, y) { return y == 0 ? (x == 0 ? "-" : "inf") : sprintf("%.2f", x / y) }
      BEGIN { f = "%8." d "f"
              printf "%-*s " f " " f " " f " %7s %7s %7s\n", w, n, m, l, h,
                     ratio(m, b), ratio(m, t), ratio(m, q) }'
  done
done

# The targets, from the medians (the idle ones from every run): met or missed, with ratios.
target_lines=$tmp/targets
: >"$target_lines"
median_of() { stats "$tmp/$1" "$2" "$3" | cut -d' ' -f1; }
max_of() { stats "$tmp/$1" "$2" 1 | cut -d' ' -f3; }
for ((p = 3; p < ${#programs[@]}; ++p)); do
  name=${labels[$p]}
  for metric in "1 to window mapped (wall)" "7 to first complete paint (wall)" \
    "5 CPU time until mapped" "8 CPU time until painted"; do
    read -r column title <<<"$metric"
    awk -v n="$name" -v t="$title" -v d="$(median_of "$p" "$column" 1)" \
      -v b="$(median_of 0 "$column" 1)" -v q="$(median_of 2 "$column" 1)" '
      BEGIN { vb = (d <= 1.15 * b) ? "met" : "missed"; vq = (d <= 0.75 * q) ? "met" : "missed"
              printf "%s: start-up %s %.1f ms: %.2fx bare (at most 1.15: %s), %.2fx peer (at most 0.75: %s)\n",
                     n, t, d, d / b, vb, d / q, vq }' >>"$target_lines"
  done
  awk -v n="$name" -v d="$(median_of "$p" 3 1024)" -v t="$(median_of 1 3 1024)" '
    BEGIN { printf "%s: RSS %.1f MiB, text floor %.1f MiB + %.1f MiB (at most + 2.0), %.2fx text: %s\n",
                   n, d, t, d - t, d / t, (d <= t + 2) ? "met" : "missed" }' >>"$target_lines"
  awk -v n="$name" -v ms="$idle_ms" -v r="$runs" -v c="$(max_of "$p" 10)" \
    -v s="$(max_of "$p" 11)" -v g="$(max_of "$p" 12)" '
    BEGIN { printf "%s: idle %d ms, most in any of %d runs: %d CPU ticks, %d context switches, %d drawings (all 0): %s\n",
                   n, ms, r, c, s, g, (c == 0 && s == 0 && g == 0) ? "met" : "missed" }' \
    >>"$target_lines"
  if ((keys > 0)); then
    awk -v n="$name" -v k="$keys" -v d="$(median_of "$p" 14 1)" -v q="$(median_of 2 14 1)" \
      -v g="$(median_of "$p" 16 1)" -v gq="$(median_of 2 16 1)" -v c="$(median_of "$p" 17 1)" '
      BEGIN { printf "%s: %d month steps by key: CPU %.1f ms, %.2fx peer %.1f ms (at most 0.50): %s; %d drawings for %d keys (peer %d), %d caption changes\n",
                     n, k, d, (q == 0) ? 0 : d / q, q, (q > 0 && d <= 0.5 * q) ? "met" : "missed",
                     g, k, gq, c }' >>"$target_lines"
  fi
done
echo
echo "Targets (medians of $runs runs; printed, not checked)"
sed 's/^/  /' "$target_lines"
if [ -n "${DATORA_BENCH_TARGETS:-}" ]; then
  cat "$target_lines" >>"$DATORA_BENCH_TARGETS"
fi
