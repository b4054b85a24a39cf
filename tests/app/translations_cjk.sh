#!/usr/bin/env bash
# The Japanese and Chinese windows measured in the fonts a desktop of those languages has:
# the package's own fonts and Debian's Noto CJK, which the package recommends. Noto CJK is
# downloaded with apt-get and unpacked under CACHE_FOLDER (shared with e2e_fonts), never
# installed; the test binary then runs with a private fontconfig configuration of those fonts.
#   translations_cjk.sh TST_TRANSLATIONS CACHE_FOLDER FONT_PACKAGE... -- TEST_FUNCTION...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
e2e_skip() {
  echo "SKIP: $*"
  exit 77
}
. "$here/../e2e/lib_fonts.sh"
test_binary=$1
cache=$(realpath -m "$2")
shift 2
packages=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  packages+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
fonts_unpack "$cache" fonts-noto-cjk
conf=$(fonts_config cjk "$cache" "${packages[@]}" fonts-noto-cjk)
FONTCONFIG_FILE=$conf fc-cache >/dev/null 2>&1 || true
for family in "Noto Sans CJK JP" "Noto Sans CJK SC"; do
  [ "$(FONTCONFIG_FILE=$conf fc-list "$family" family | head -n 1)" != "" ] ||
    fail "$family is not in the font set $conf"
done
FONTCONFIG_FILE=$conf exec "$test_binary" "$@"
