#!/usr/bin/env bash
# Builds the normal preset and runs the in-process benchmarks (the calendar, the locale
# texts), printing their figures. Arguments are passed to each benchmark (e.g.
# --benchmark_filter=NextMonth). DATORA_BENCH_BUILD_DIR builds elsewhere than the preset's
# own directory; DATORA_BENCH_OUT_DIR also writes each benchmark's figures as CSV to
# <dir>/<benchmark>.csv. The whole-program comparison with reference programs is
# bench/startup.sh, and bench/all.sh prints every figure.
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
  out=()
  if [ -n "${DATORA_BENCH_OUT_DIR:-}" ]; then
    out=("--benchmark_out=$DATORA_BENCH_OUT_DIR/$benchmark.csv" --benchmark_out_format=csv)
  fi
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build_dir/bench/$benchmark" "${out[@]}" "$@"
done
