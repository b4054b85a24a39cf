#!/usr/bin/env bash
# Every layout text is whole with only the fonts the package depends on: fontconfig is given
# the files of those font packages and nothing else (with the system's font rules, so the
# metric aliases apply), and the screen check runs both windows in a private X server.
# Usage: declared_fonts.sh SCREEN_CHECK FONT_PACKAGE... Exits 77 (skipped) without Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$(realpath "${1:?usage: declared_fonts.sh SCREEN_CHECK FONT_PACKAGE...}")
shift
[ $# -gt 0 ] || { echo "FAIL: no font packages named" >&2; exit 1; }
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fonts" "$work/cache"
for package in "$@"; do
  files=$(dpkg-query -L "$package" 2>/dev/null | grep -E '\.(ttf|otf|pfb|ttc)$' || true)
  [ -n "$files" ] || { echo "FAIL: font package $package is not installed or has no fonts" >&2; exit 1; }
  while read -r f; do ln -sf "$f" "$work/fonts/"; done <<<"$files"
done
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir>$work/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf
command -v fc-list >/dev/null && echo "fonts: $(fc-list : family | sort -u | tr "\n" ";")"
cd "$work"
bash "$here/../screen/run_in_x.sh" "$check" dpi96
