#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and libFuzzer and runs each for a bounded time on a
# temporary copy of its seed corpus, so the tree gets no new files.
#   fuzz/run_fuzz.sh [--build|--run] BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]
# --build only builds, --run only runs what an earlier --build built (the tests build once
# and run the targets side by side); without either it does both.
# Exit 0 when no target found anything, 1 when one did (its input is kept in
# BUILD_DIR/artifacts/ and printed in hex), 77 when clang++ cannot build libFuzzer targets.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build_step=1
run_step=1
case ${1:-} in
  --build) run_step=0; shift ;;
  --run) build_step=0; shift ;;
esac
build=${1:?usage: run_fuzz.sh [--build|--run] BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-5}
shift $(($# >= 2 ? 2 : $#))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(date_formatter locale_texts locale_config)
fi
cxx=${DATORA_FUZZ_CXX:-clang++}
jobs=${DATORA_FUZZ_JOBS:-2}

work=$(mktemp -d "${TMPDIR:-/tmp}/datora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A run without its build: the build step has said already whether this machine can fuzz.
if [ "$build_step" -eq 0 ]; then
  if [ -f "$build/skipped" ]; then
    cat "$build/skipped"
    exit 77
  fi
  for target in "${targets[@]}"; do
    [ -x "$build/fuzz_$target" ] ||
      { echo "fuzz_$target is not built in $build (run_fuzz.sh --build $build first)"; exit 1; }
  done
fi

if [ "$build_step" -eq 1 ]; then
  mkdir -p "$build"
  rm -f "$build/skipped"
  # Skipped, not failed, on a machine without clang++ or its libFuzzer and sanitizer runtimes.
  if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "skipped: $cxx not found" | tee "$build/skipped"
    exit 77
  fi
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$work/probe.cpp"
  if ! "$cxx" -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" \
    >"$work/probe.log" 2>&1; then
    { echo "skipped: $cxx cannot link a libFuzzer target with ASan and UBSan:"
      cat "$work/probe.log"; } | tee "$build/skipped"
    exit 77
  fi

  cmake -S "$here/targets" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
  cmake --build "$build" -j "$jobs"
fi
[ "$run_step" -eq 1 ] || exit 0

status=0
for target in "${targets[@]}"; do
  corpus="$work/corpus-$target"
  cp -r "$here/corpus/$target" "$corpus"
  artifacts="$build/artifacts/$target"
  rm -rf "$artifacts"
  mkdir -p "$artifacts"
  log="$build/$target.log"
  if "$build/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" \
    >"$log" 2>&1; then
    summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
    echo "$target: nothing found; ${summary:-no summary}"
  else
    status=1
    echo "$target: FOUND A PROBLEM (log: $log)"
    tail -n 60 "$log"
    for input in "$artifacts"/*; do
      [ -e "$input" ] || continue
      echo "input $input:"
      od -An -tx1 -v "$input" | tr -d '\n' | tr -s ' '
      echo
    done
  fi
done
exit $status
