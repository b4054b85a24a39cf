#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its files and its dependency on Qt.
# Usage: deb_package.sh BUILD_DIR. Exits 77 (skipped) without the Debian packaging tools.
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
         ./usr/share/metainfo/io.github.datora.metainfo.xml; do
  grep -qxF "$f" <<<"$files" || fail "package lacks $f; it holds: $files"
done

info=$(dpkg-deb -I "$deb")
grep -qx ' Package: datora' <<<"$info" || fail "package name: $info"
grep -Eq '^ Depends: .*libqt6(core|gui|widgets)6' <<<"$info" || fail "no Qt in Depends: $info"
# Qt's Wayland plugin is a package of its own: recommended, so that Wayland sessions get it.
grep -Eq '^ Recommends: .*qt6-wayland' <<<"$info" || fail "qt6-wayland is not recommended: $info"

# Unpacked into a private root, the package's entry is valid and its program starts.
root="$out/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
if command -v desktop-file-validate >/dev/null 2>&1; then
  report=$(desktop-file-validate "$root/usr/share/applications/datora.desktop" 2>&1) ||
    fail "desktop entry: $report"
  [ -z "$report" ] || fail "desktop entry: $report"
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
