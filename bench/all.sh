#!/usr/bin/env bash
# Prints every figure of Datora's benchmarks, one after the other:
#   1. the whole-program comparison with the bare window, the text floor and the peer
#      (bench/startup.sh: start-up, memory, idleness, month steps by key);
#   2. instruction counts of start-up under callgrind (bench/instructions.sh);
#   3. the in-process figures (bench/run.sh: Google Benchmark, 5 repetitions, medians);
#   4. the targets, each met or missed with its ratio. They are printed, never checked.
#
#   bench/all.sh                          # RUNS, IDLE_MS and KEYS as bench/startup.sh reads them
#   INSTRUCTIONS=0 bench/all.sh           # without the callgrind runs (also left out, saying
#                                         # so, when valgrind is not installed)
#
# Builds in DATORA_BENCH_BUILD_DIR (default build/default). Takes about 6 minutes with the
# default 11 runs per program. The machine is usually shared: CPU times and instruction
# counts are the figures to trust, wall-clock times less so.
set -euo pipefail
cd "$(dirname "$0")/.."
here=bench
build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
export DATORA_BENCH_BUILD_DIR=$build_dir

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  commit="$commit with uncommitted changes"
fi
echo "Datora figures, $(date '+%Y-%m-%d %H:%M %Z'), commit $commit"
echo "Machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) CPUs," \
  "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), kernel $(uname -r)," \
  "Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'), load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "== Whole program =="
DATORA_BENCH_TARGETS=$tmp/targets "$here/startup.sh"
echo

if [ "${INSTRUCTIONS:-1}" != 0 ]; then
  echo "== Instructions of start-up =="
  # Without valgrind the instruction counts are left out; every other figure still comes.
  if command -v valgrind >/dev/null; then
    DATORA_BENCH_TARGETS=$tmp/targets "$here/instructions.sh"
  else
    echo "skipped: valgrind is not installed (Debian: valgrind), so no instruction counts"
    echo "instructions: skipped, valgrind is not installed" >>"$tmp/targets"
  fi
  echo
fi

echo "== In process (Google Benchmark, offscreen platform) =="
mkdir "$tmp/out"
mkdir -m 700 "$tmp/runtime"
XDG_RUNTIME_DIR=$tmp/runtime DATORA_BENCH_OUT_DIR=$tmp/out "$here/run.sh" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>&1 | grep -v -e '^\[' -e '^Consolidate'
# The median CPU time of benchmark $1 in ns, from the CSV of bench_calendar.
cpu_ns() {
  awk -F, -v n="\"$1_median\"" '$1 == n { t = $4; u = $5
    print t * (u == "us" ? 1e3 : u == "ms" ? 1e6 : u == "s" ? 1e9 : 1) }' \
    "$tmp/out/bench_calendar.csv"
}
datora=$(cpu_ns BM_NextMonthAndRepaint)
peer=$(cpu_ns BM_PeerPageChangeAndRepaint)
datora_loop=$(cpu_ns BM_NextMonthAndEventLoopRepaint)
peer_loop=$(cpu_ns BM_PeerPageChangeAndEventLoopRepaint)
awk -v d="$datora" -v p="$peer" -v dl="$datora_loop" -v pl="$peer_loop" 'BEGIN {
  printf "datora: in process, NextMonth with its repaint into a QImage %.1f us, peer page change with its repaint %.1f us: %.2fx cheaper (at least 2): %s; with the event loop'"'"'s own repaint %.1f us against %.1f us, %.2fx\n",
         d / 1e3, p / 1e3, p / d, (p >= 2 * d) ? "met" : "missed", dl / 1e3, pl / 1e3, pl / dl
}' >>"$tmp/targets"
echo

echo "== Targets (printed, not checked) =="
sed 's/^/  /' "$tmp/targets"
