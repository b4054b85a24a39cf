#!/usr/bin/env bash
# The package's Maintainer and Homepage come from configure-time settings: a throwaway
# configuration of the source tree (no build) shows what the package rules and the changelog
# take from DATORA_PACKAGE_MAINTAINER, DATORA_HOMEPAGE, and DEBFULLNAME/DEBEMAIL.
# Usage: package_settings.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

source_dir=${1:?usage: package_settings.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: package_settings.sh SOURCE_DIR BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# configure NAME [cmake arguments]: a fresh configuration in $work/NAME.
configure() {
  local name=$1
  shift
  cmake -S "$source_dir" -B "$work/$name" -G "$(cache_value "$build" CMAKE_GENERATOR)" \
    -DDATORA_TESTS=OFF -DDATORA_BENCH=OFF "$@" >"$work/$name.log" 2>&1 ||
    fail "configure $name: $(cat "$work/$name.log")"
}
# The value CPackConfig.cmake sets for VAR, or nothing.
cpack_value() {
  sed -n "s/^set($2 \"\\(.*\\)\")$/\\1/p" "$work/$1/CPackConfig.cmake"
}
trailer() {
  sed -n 's/^ -- \(.*\)  [A-Z][a-z][a-z], .*/\1/p' "$work/$1/app/docs/changelog" | head -n 1
}

(
  unset DEBEMAIL DEBFULLNAME
  configure plain
)
[ -z "$(cpack_value plain CPACK_DEBIAN_PACKAGE_HOMEPAGE)" ] ||
  fail "a Homepage without DATORA_HOMEPAGE: $(cpack_value plain CPACK_DEBIAN_PACKAGE_HOMEPAGE)"
placeholder=$(cpack_value plain CPACK_DEBIAN_PACKAGE_MAINTAINER)
[ "$placeholder" = "Datora developers <datora@example.org>" ] ||
  fail "default maintainer: $placeholder"
grep -q 'placeholder' "$work/plain.log" || fail "configure does not say the maintainer is a placeholder"

configure set -DDATORA_PACKAGE_MAINTAINER="Ada Packager <ada@packagers.example.net>" \
  -DDATORA_HOMEPAGE=https://datora.example.net/
[ "$(cpack_value set CPACK_DEBIAN_PACKAGE_MAINTAINER)" = "Ada Packager <ada@packagers.example.net>" ] ||
  fail "maintainer: $(cpack_value set CPACK_DEBIAN_PACKAGE_MAINTAINER)"
[ "$(cpack_value set CPACK_DEBIAN_PACKAGE_HOMEPAGE)" = https://datora.example.net/ ] ||
  fail "homepage: $(cpack_value set CPACK_DEBIAN_PACKAGE_HOMEPAGE)"
[ "$(trailer set)" = "Ada Packager <ada@packagers.example.net>" ] ||
  fail "changelog signed by: $(trailer set)"

DEBFULLNAME="Bo Builder" DEBEMAIL=bo@builders.example.net configure env
[ "$(cpack_value env CPACK_DEBIAN_PACKAGE_MAINTAINER)" = "Bo Builder <bo@builders.example.net>" ] ||
  fail "maintainer from DEBFULLNAME and DEBEMAIL: $(cpack_value env CPACK_DEBIAN_PACKAGE_MAINTAINER)"

echo "package settings OK"
