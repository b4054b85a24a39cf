#!/usr/bin/env bash
# Builds the normal preset and runs the calendar benchmarks, printing their figures.
# Arguments are passed to the benchmark (e.g. --benchmark_filter=NextMonth).
# DATORA_BENCH_BUILD_DIR builds elsewhere than the preset's own directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
cmake --preset default -B "$build_dir" -DDATORA_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target bench_calendar
if [ ! -x "$build_dir/bench/bench_calendar" ]; then
  echo "bench: Google Benchmark was not found (Debian: libbenchmark-dev)" >&2
  exit 1
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bench/bench_calendar" "$@"
