#!/usr/bin/env bash
# The package does not depend on who built it: two builds, each of the program and its
# package only, give the same .deb byte for byte although they differ in all a builder
# leaves to chance. One builds the source tree in one folder; the other builds a copy of it
# (another source folder, every file's time the time of copying) in a deeper folder, under
# umask 077, in another time zone, a few seconds later. Neither has SOURCE_DATE_EPOCH, so the
# newest changelog entry dates everything. The package's folders are rwxr-xr-x, its files
# rw-r--r-- (rwxr-xr-x for the program), its ar members rw-r--r--, all owned by root and
# dated by the changelog. Usage: reproducible_package.sh SOURCE_DIR BUILD_DIR. Exits 77
# (skipped) without the Debian packaging tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

source_dir=$(cd "${1:?usage: reproducible_package.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=${2:?usage: reproducible_package.sh SOURCE_DIR BUILD_DIR}
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool not installed"; exit 77; }
done
started=$SECONDS
work=$(mktemp -d)
trap 'wait; rm -rf "$work"' EXIT

# The copy: the files git knows of (tracked and not ignored), or without git all but build
# folders, extracted with the present time (-m) instead of their own.
copy=$work/elsewhere/datora-copy
mkdir -p "$copy"
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$copy" -xmf -
else
  tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xmf -
fi

# package SOURCE FOLDER: configures SOURCE in FOLDER, builds the program and packages it;
# the log is FOLDER.log. Three compile jobs each: the two builds run side by side.
package() {
  local src=$1 dir=$2
  mkdir -p "$(dirname "$dir")"
  {
    cmake -S "$src" -B "$dir" -G "$(cache_value "$build" CMAKE_GENERATOR)" \
      -D CMAKE_BUILD_TYPE=RelWithDebInfo -D DATORA_TESTS=OFF -D DATORA_BENCH=OFF \
      -D "DATORA_PACKAGE_MAINTAINER=Datora developers <datora@example.org>" &&
      cmake --build "$dir" --target datora -j3 &&
      (cd "$dir" && cpack -G DEB)
  } >"$dir.log" 2>&1
}
one=$work/one
two=$work/deeper/build/folder/two
(
  unset SOURCE_DATE_EPOCH
  umask 022
  package "$source_dir" "$one"
) &
first=$!
# Started two seconds apart, the builds' clocks differ whatever the machine's speed.
sleep 2
(
  unset SOURCE_DATE_EPOCH
  umask 077
  export TZ=Pacific/Kiritimati
  package "$copy" "$two"
) || fail "build of the copy failed: $(tail -n 40 "$two.log")"
wait "$first" || fail "build of the source tree failed: $(tail -n 40 "$one.log")"
deb1=$(find "$one" -maxdepth 1 -name '*.deb')
deb2=$(find "$two" -maxdepth 1 -name '*.deb')
{ [ -f "$deb1" ] && [ -f "$deb2" ]; } || fail "expected a .deb in each build: '$deb1' '$deb2'"

# On a difference: diffoscope's account when it is installed, otherwise the entries and the
# members side by side and the program's build IDs.
explain() {
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope --text - "$deb1" "$deb2" || true
    return
  fi
  diff <(dpkg-deb -c "$deb1") <(dpkg-deb -c "$deb2") || true
  diff <(ar tv "$deb1") <(ar tv "$deb2") || true
  diff <(dpkg-deb -I "$deb1") <(dpkg-deb -I "$deb2") || true
  dpkg-deb -x "$deb1" "$work/x1" && dpkg-deb -x "$deb2" "$work/x2"
  readelf -n "$work/x1/usr/bin/datora" "$work/x2/usr/bin/datora" | grep -E '^File|Build ID'
}
cmp "$deb1" "$deb2" >/dev/null || fail "the two packages differ:
$(explain 2>&1)"

# The entries of the umask 077 build, its files' and the control files': modes, owners and
# times.
epoch=$(sed -n 's/^set(CPACK_DATORA_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$two/CPackConfig.cmake")
if command -v dpkg-parsechangelog >/dev/null 2>&1; then
  expected=$(dpkg-parsechangelog -l "$two/app/docs/changelog" -S Timestamp)
  [ "$epoch" = "$expected" ] ||
    fail "the package's time is $epoch, the newest changelog entry's is $expected"
fi
[ -n "$epoch" ] || fail "no CPACK_DATORA_SOURCE_DATE_EPOCH in $two/CPackConfig.cmake"
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
wrong=$({
  dpkg-deb --fsys-tarfile "$deb2" | TZ=UTC tar --full-time -tvf -
  dpkg-deb --ctrl-tarfile "$deb2" | TZ=UTC tar --full-time -tvf -
} | awk -v stamp="$stamp" '
    { mode = $1; owner = $2; when = $4 " " $5; name = $6 }
    mode ~ /^d/ && mode != "drwxr-xr-x" { print "folder " mode ": " name }
    mode ~ /^-/ && name == "./usr/bin/datora" && mode != "-rwxr-xr-x" { print "program " mode ": " name }
    mode ~ /^-/ && name != "./usr/bin/datora" && mode != "-rw-r--r--" { print "file " mode ": " name }
    mode !~ /^[d-]/ { print "neither file nor folder " mode ": " name }
    owner != "root/root" { print "owner " owner ": " name }
    when != stamp { print "time " when " (not " stamp "): " name }
  ')
[ -z "$wrong" ] || fail "package entries: $wrong"
# The listing above held the package's folders (at least usr/, usr/bin/ and usr/share/).
folders=$(dpkg-deb -c "$deb2" | grep -c '^d') || true
[ "$folders" -ge 3 ] || fail "only $folders folders in the package: $(dpkg-deb -c "$deb2")"

# The ar members, read from their headers: name, date, owner, group, mode, each once.
size=$(stat -c %s "$deb2")
offset=8
members=()
while [ "$offset" -lt "$size" ]; do
  header=$(dd if="$deb2" bs=1 skip="$offset" count=60 status=none)
  read -r name date owner group mode length _ <<<"$header"
  members+=("$name")
  [ "$date $owner $group $mode" = "$epoch 0 0 100644" ] ||
    fail "ar member $name: date owner group mode '$date $owner $group $mode'"
  offset=$((offset + 60 + length + length % 2))
done
[ "${members[*]}" = "debian-binary control.tar.gz data.tar.gz" ] ||
  fail "ar members: ${members[*]}"

echo "reproducible package OK: $(basename "$deb2"), $(stat -c %s "$deb2") bytes, in $((SECONDS - started)) s"
