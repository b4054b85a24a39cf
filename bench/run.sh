#!/usr/bin/env bash
# Builds the normal preset and runs the in-process benchmarks (the calendar, the locale
# texts), printing their figures. Arguments are passed to each benchmark (e.g.
# --benchmark_filter=NextMonth). DATORA_BENCH_BUILD_DIR builds elsewhere than the preset's
# own directory. The start-up comparison with reference programs is bench/startup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${DATORA_BENCH_BUILD_DIR:-build/default}
benchmarks=(bench_calendar bench_locale)
cmake --preset default -B "$build_dir" -DDATORA_BENCH=ON >/dev/null
if [ ! -f "$build_dir/bench/Makefile" ]; then
  echo "bench: Google Benchmark was not found (Debian: libbenchmark-dev)" >&2
  exit 1
fi
cmake --build "$build_dir" -j"$(nproc)" --target "${benchmarks[@]}"
for benchmark in "${benchmarks[@]}"; do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bench/$benchmark" "$@"
done
