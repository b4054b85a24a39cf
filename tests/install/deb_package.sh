#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as a distribution would: its files,
# its fields and Depends (Qt, and the fonts the layouts need), lintian with no error and no
# warning, the manual page, the desktop entry, what appstreamcli composes from it, and that
# the unpacked program starts. Usage: deb_package.sh BUILD_DIR. Exits 77 (skipped) without
# the Debian packaging tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

build=$(cd "${1:?usage: deb_package.sh BUILD_DIR}" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool not installed"; exit 77; }
done
[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Package the tree as built. cpack's own install step first runs the build's preinstall
# target, which rebuilds everything out of date, in the middle of a test run; so the files
# are staged with `cmake --install` instead, into the DESTDIR cpack sets, under /usr.
cat >"$out/stage.sh" <<STAGE
#!/bin/sh
exec cmake --install "$build" --prefix /usr --strip
STAGE
chmod +x "$out/stage.sh"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" \
  -D CPACK_INSTALL_CMAKE_PROJECTS= -D CPACK_INSTALL_COMMANDS="$out/stage.sh" \
  >"$out/cpack.log" 2>&1 || fail "cpack failed: $(cat "$out/cpack.log")"
debs=("$out"/*.deb)
{ [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/datora \
         ./usr/share/applications/datora.desktop \
         ./usr/share/icons/hicolor/32x32/apps/datora.png \
         ./usr/share/icons/hicolor/256x256/apps/datora.png \
         ./usr/share/icons/hicolor/scalable/apps/datora.svg \
         ./usr/share/metainfo/io.github.datora.metainfo.xml \
         ./usr/share/man/man1/datora.1.gz \
         ./usr/share/doc/datora/copyright \
         ./usr/share/doc/datora/changelog.gz; do
  grep -qxF "$f" <<<"$files" || fail "package lacks $f; it holds: $files"
done

# The translations are compiled into the program: the package has no data folder of its own.
! grep -q '^\./usr/share/datora' <<<"$files" || fail "package holds: $(grep '^\./usr/share/datora' <<<"$files")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = datora ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$(cache_value "$build" CMAKE_PROJECT_VERSION)" ] ||
  fail "version $(field Version) is not the project's"
grep -q 'qt6-translations-l10n' <<<"$(field Recommends)" ||
  fail "Qt's translations not recommended: $(field Recommends)"
# The Chinese and Japanese windows' fonts.
grep -Eq '(^|, )fonts-noto-cjk(,|$| )' <<<"$(field Recommends)" ||
  fail "fonts-noto-cjk is not recommended: $(field Recommends)"
depends=$(field Depends)
grep -Eq 'libqt6(core|gui|widgets)6' <<<"$depends" || fail "no Qt in Depends: $depends"
# The maintainer and the homepage are the build's settings; no Homepage unless one is set.
[ "$(field Maintainer)" = "$(cache_value "$build" DATORA_PACKAGE_MAINTAINER)" ] ||
  fail "Maintainer: $(field Maintainer), configured: $(cache_value "$build" DATORA_PACKAGE_MAINTAINER)"
[ "$(field Homepage)" = "$(cache_value "$build" DATORA_HOMEPAGE)" ] ||
  fail "Homepage: '$(field Homepage)', configured: '$(cache_value "$build" DATORA_HOMEPAGE)'"
# Every font package the layouts need is a dependency, and the set-up's run list installs it.
fonts=$(cache_value "$build" DATORA_FONT_PACKAGES)
[ -n "$fonts" ] || fail "no DATORA_FONT_PACKAGES in the build"
run_list=$(bash -c '. "$1"; echo "${datora_run_packages[*]}"' _ "$here/../../scripts/deps.sh")
for font in ${fonts//;/ }; do
  grep -Eq "(^|, )$font(,|$| )" <<<"$depends" || fail "$font is not in Depends: $depends"
  tr " " "\n" <<<"$run_list" | grep -qxF -- "$font" || fail "$font is not in the run list of scripts/deps.sh"
done

# lintian: no error and no warning. Its informational tags are printed for the record.
if command -v lintian >/dev/null 2>&1; then
  set +e
  lintian --display-info --no-tag-display-limit "$deb" >"$out/lintian.log" 2>"$out/lintian.err"
  code=$?
  set -e
  # lintian exits 1 when it reports an error tag, 2 when it could not check the package.
  [ "$code" -le 1 ] || fail "lintian did not run ($code): $(cat "$out/lintian.err")"
  ! grep -Eq '^[EW]: ' "$out/lintian.log" || fail "lintian: $(cat "$out/lintian.log")"
  sed -n 's/^I: /lintian info: /p' "$out/lintian.log"
else
  echo "note: lintian not installed; package not linted"
fi
# Qt's Wayland plugin is a package of its own: recommended, so that Wayland sessions get it.
grep -Eq '(^|, )qt6-wayland(,|$| )' <<<"$(field Recommends)" || fail "qt6-wayland is not recommended: $(field Recommends)"

# Unpacked into a private root, the package's entry is valid and its program starts.
root="$out/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
if command -v desktop-file-validate >/dev/null 2>&1; then
  report=$(desktop-file-validate "$root/usr/share/applications/datora.desktop" 2>&1) ||
    fail "desktop entry: $report"
  [ -z "$report" ] || fail "desktop entry: $report"
fi
# The program is built as Debian builds its packages and stripped as dh_strip strips: a PIE,
# relocations read-only and bound at start-up, the stack protector and fortified C library
# calls in use, no symbol table and no compiler notes.
program=$root/usr/bin/datora
if [ "$(cache_value "$build" DATORA_HARDENING)" = ON ]; then
  readelf -h "$program" | grep -Eq 'Type: +DYN' || fail "not a position-independent executable"
  readelf -l -W "$program" | grep -q GNU_RELRO || fail "no read-only relocations (relro)"
  readelf -d -W "$program" | grep -Eq 'BIND_NOW|Flags: .*NOW' || fail "relocations not bound at start (now)"
  dynsyms=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$dynsyms" || fail "no stack protector"
  grep -Eq '__[a-z_]+_chk@' <<<"$dynsyms" || fail "no fortified C library call (_FORTIFY_SOURCE)"
else
  echo "note: built without DATORA_HARDENING (a Debug or sanitizer build); hardening not checked"
fi
! readelf -S -W "$program" | grep -Eq '\.(symtab|comment) ' || fail "not stripped: $(readelf -S -W "$program")"
# The package's entry starts the program from PATH, where /usr/bin always is.
[ "$(desktop_value "$root/usr/share/applications/datora.desktop" Exec)" = datora ] ||
  fail "Exec=$(desktop_value "$root/usr/share/applications/datora.desktop" Exec) in the package"
check_icons "$root/usr/share"
if command -v lexgrog >/dev/null 2>&1; then
  check_manual_page "$root/usr/share/man/man1/datora.1.gz"
fi
if [ -x /usr/libexec/appstreamcli-compose ]; then
  report=$(appstreamcli validate --no-net --pedantic \
    "$root/usr/share/metainfo/io.github.datora.metainfo.xml" 2>&1) || fail "appstreamcli: $report"
  check_compose "$root" /usr
fi
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  . "$here/../e2e/lib.sh"
  trap 'e2e_cleanup; rm -rf "$out"' EXIT
  e2e_start_x
  e2e_start_app "$root/usr/bin/datora"
  win=$(e2e_wait_window)
  e2e_wait_title "$win" "Orlen's Datora"
  kill -TERM "$E2E_APP_PID"
  set +e
  wait "$E2E_APP_PID"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "the installed program ended with $code: $(cat "$E2E_TMP/app.log")"
fi

echo "deb package OK: $(basename "$deb")"
