#!/usr/bin/env bash
# Every layout text is whole with only the fonts the package depends on: fontconfig is given
# the files of those font packages and nothing else (with the system's font rules, so the
# metric aliases apply), and the screen check runs both windows in a private X server.
# Usage: declared_fonts.sh SCREEN_CHECK FONT_PACKAGE... Exits 77 (skipped) without Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/../e2e/lib_fonts.sh"
check=$(realpath "${1:?usage: declared_fonts.sh SCREEN_CHECK FONT_PACKAGE...}")
shift
[ $# -gt 0 ] || fail "no font packages named"
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same set as the fonts test's own with the package's fonts alone.
FONTCONFIG_FILE=$(fonts_config declared "$work" "$@")
export FONTCONFIG_FILE
command -v fc-list >/dev/null && echo "fonts: $(fc-list : family | sort -u | tr "\n" ";")"
cd "$work"
bash "$here/../screen/run_in_x.sh" "$check" dpi96
