# shellcheck shell=bash
# The one way every test script fails: the reason on standard error, exit code 1. Sourced by
# lib.sh here and by tests/install/lib.sh, so that a script sourcing both has it once.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
