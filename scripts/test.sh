#!/usr/bin/env bash
# Builds and runs every test: the normal preset, then AddressSanitizer + UBSan. Installs the
# run list and the test list of deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
datora_install_deps run test
jobs=$(nproc)
status=0
for preset in default asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j"$jobs" || status=1
done
exit $status
