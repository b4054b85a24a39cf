#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds the program
# there: binary, desktop entry, its icon, and the AppStream metainfo.
# Usage: install_tree.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

build=${1:?usage: install_tree.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

bin=$prefix/bin/datora
entry=$prefix/share/applications/datora.desktop
icon=$prefix/share/icons/hicolor/32x32/apps/datora.png
metainfo=$prefix/share/metainfo/io.github.datora.metainfo.xml
for f in "$bin" "$entry" "$icon" "$metainfo"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$bin" ] || fail "bin/datora is not executable"

# The icon is compiled into the program too, as :/icons/MAINICON. rcc's name table holds
# each name as a 16-bit length, a 32-bit hash and the name in UTF-16BE.
perl -0777 -ne 'exit((/\x00\x05.{4}\x00i\x00c\x00o\x00n\x00s/s &&
                      /\x00\x08.{4}\x00M\x00A\x00I\x00N\x00I\x00C\x00O\x00N/s) ? 0 : 1)' "$bin" ||
  fail "bin/datora has no :/icons/MAINICON resource"

# The entry starts the installed binary and names the installed icon.
[ "$(desktop_value "$entry" Type)" = Application ] || fail "Type= is not Application"
[ "$(desktop_value "$entry" Name)" = "Orlen's Datora" ] || fail "Name=: $(desktop_value "$entry" Name)"
exec_cmd=$(desktop_value "$entry" Exec)
[ -x "$prefix/bin/${exec_cmd%% *}" ] || fail "Exec=$exec_cmd is not an installed program"
icon_name=$(desktop_value "$entry" Icon)
[ -f "$prefix/share/icons/hicolor/32x32/apps/$icon_name.png" ] ||
  fail "Icon=$icon_name has no installed icon"
[ "$(desktop_value "$entry" StartupWMClass)" = datora ] || fail "StartupWMClass= is not datora"
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
else
  echo "note: desktop-file-validate not installed; entry not validated"
fi

# The metainfo launches this desktop entry.
grep -qF '<launchable type="desktop-id">datora.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch datora.desktop"
if command -v appstreamcli >/dev/null 2>&1; then
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
else
  echo "note: appstreamcli not installed; metainfo not validated"
fi

# 32 x 32, 4 bits per pixel, indexed colour with a 16-entry palette (48 bytes).
header=$(png_header "$icon") || fail "icon is not a PNG"
[ "$header" = "32 32 4 3 48" ] ||
  fail "icon is not 32x32 in 16 palette colours (width height depth type PLTE bytes: $header)"

echo "install tree OK"
