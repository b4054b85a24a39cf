#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds the program
# there: binary, desktop entry, its icons, the AppStream metainfo, the manual page and the
# copyright; and that the installed binary answers --help and --version.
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
manual=$prefix/share/man/man1/datora.1.gz
doc=$prefix/share/doc/datora
for f in "$bin" "$entry" "$icon" "$metainfo" "$manual" "$doc/copyright" "$doc/changelog.gz"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$bin" ] || fail "bin/datora is not executable"
# The translations are compiled into the program: nothing of them is installed beside it, and
# the installed binary holds each catalogue lrelease made, byte for byte.
[ ! -e "$prefix/share/datora" ] || fail "installed beside the binary: $(ls -R "$prefix/share/datora")"
languages=$(cache_value "$build" DATORA_LANGUAGES)
[ -n "$languages" ] || fail "no DATORA_LANGUAGES in the build"
for language in ${languages//;/ }; do
  qm=$build/app/translations/datora_$language.qm
  [ -s "$qm" ] || fail "the build has no $qm"
  perl -0777 -e 'open(my $q, "<:raw", $ARGV[0]) or exit 2; my $c = <$q>;
                 open(my $b, "<:raw", $ARGV[1]) or exit 2; my $bin = <$b>;
                 exit(index($bin, $c) >= 0 ? 0 : 1)' "$qm" "$bin" ||
    fail "bin/datora does not hold the $language translation"
done

# The icon is compiled into the program too: the installed binary holds the pixel array the
# build wrote for its image resource MAINICON (app/datora_icon.cpp), in the machine's order.
icon_source=$build/app/datora_icon.cpp
[ -f "$icon_source" ] || fail "the build has no $icon_source"
perl -0777 -e 'open(my $f, "<", $ARGV[0]) or exit 2; my @px = (<$f> =~ /0x([0-9a-f]{8})/g);
               open(my $b, "<:raw", $ARGV[1]) or exit 2; my $bin = <$b>;
               exit(@px == 32 * 32 && index($bin, pack("L*", map { hex } @px)) >= 0 ? 0 : 1)' \
  "$icon_source" "$bin" || fail "bin/datora does not hold the 32 x 32 icon's pixels"

# --help and --version answer on standard output, exit 0 and need no display.
for option in --help -h --version -v; do
  set +e
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" "$option" 2>"$prefix/err")
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "datora $option exited $code: $(cat "$prefix/err")"
  [ ! -s "$prefix/err" ] || fail "datora $option wrote to standard error: $(cat "$prefix/err")"
  case "$option" in
    -h | --help) grep -q '^Usage: datora ' <<<"$answer" && grep -q -- '--version' <<<"$answer" ||
      fail "datora $option: $answer" ;;
    *) [ "$answer" = "datora $(cache_value "$build" CMAKE_PROJECT_VERSION)" ] ||
      fail "datora $option: $answer" ;;
  esac
done
# Qt's own options still reach Qt: -platform names a plugin Qt then looks for. (-reverse holds
# a "v": it must not read as -v.)
set +e
answer=$(QT_QPA_PLATFORM=offscreen "$bin" -reverse -platform datora-none 2>&1)
code=$?
set -e
[ "$code" -eq 1 ] && grep -q '^datora: -platform datora-none names no platform Qt has' <<<"$answer" ||
  fail "-platform did not reach Qt (exit $code): $answer"

# The entry starts the installed binary by its full path (this prefix is not /usr, where a
# desktop session's PATH may not look) and names the installed icon.
[ "$(desktop_value "$entry" Type)" = Application ] || fail "Type= is not Application"
[ "$(desktop_value "$entry" Name)" = "Orlen's Datora" ] || fail "Name=: $(desktop_value "$entry" Name)"
exec_cmd=$(desktop_value "$entry" Exec)
[ "$exec_cmd" = "$bin" ] || fail "Exec=$exec_cmd is not the installed $bin"
# GLib's desktop-entry loader (what GNOME and most launchers use) hides an entry whose program
# it does not find; here with a PATH that lacks the prefix's bin, as a desktop session's may.
glib_loads() {
  PATH=/usr/bin:/bin python3 -c '
import sys, gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
sys.exit(0 if Gio.DesktopAppInfo.new_from_filename(sys.argv[1]) else 1)' "$1" 2>/dev/null
}
if PATH=/usr/bin:/bin python3 -c 'import gi' 2>/dev/null; then
  glib_loads "$entry" || fail "GLib hides the entry with Exec=$exec_cmd"
else
  echo "note: python3-gi not installed; the entry not loaded with GLib"
fi
icon_name=$(desktop_value "$entry" Icon)
[ "$icon_name" = datora ] || fail "Icon=$icon_name is not datora"
check_icons "$prefix/share"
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
  if [ -x /usr/libexec/appstreamcli-compose ]; then
    check_compose "$prefix" /
  else
    echo "note: appstream-compose not installed; composing not checked"
  fi
else
  echo "note: appstreamcli not installed; metainfo not validated"
fi

if command -v lexgrog >/dev/null 2>&1; then
  check_manual_page "$manual"
else
  echo "note: man-db not installed; manual page not checked"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" || fail "copyright is not machine-readable (DEP-5)"

# Under a prefix with a space, the entry quotes the path, and still validates.
spaced="$prefix/with space"
cmake --install "$build" --prefix "$spaced" >/dev/null || fail "cmake --install failed"
exec_cmd=$(desktop_value "$spaced/share/applications/datora.desktop" Exec)
[ "$exec_cmd" = "\"$spaced/bin/datora\"" ] || fail "Exec=$exec_cmd under $spaced"
if PATH=/usr/bin:/bin python3 -c 'import gi' 2>/dev/null; then
  glib_loads "$spaced/share/applications/datora.desktop" || fail "GLib hides Exec=$exec_cmd"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate "$spaced/share/applications/datora.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
fi

echo "install tree OK"
