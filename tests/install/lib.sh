# shellcheck shell=bash
# Shared checks for the installed tree and the Debian package. Sourced; needs bash.

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib_fail.sh"

# Width, height, bit depth, colour type and PLTE length of a PNG, space-separated. Reads
# the signature, the IHDR chunk (which must come first) and the chunk that follows it.
png_header() {
  local f=$1
  [ "$(od -An -tx1 -N8 "$f" | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
  [ "$(od -An -c -j12 -N4 "$f" | tr -d ' \n')" = IHDR ] || return 1
  local w h depth ctype plte_len
  w=$(od -An -tu1 -j16 -N4 "$f" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$f" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  depth=$(od -An -tu1 -j24 -N1 "$f" | tr -d ' ')
  ctype=$(od -An -tu1 -j25 -N1 "$f" | tr -d ' ')
  # 8 signature + 25 IHDR (length, type, 13 data, CRC) = the next chunk at 33.
  if [ "$(od -An -c -j37 -N4 "$f" | tr -d ' \n')" = PLTE ]; then
    plte_len=$(od -An -tu1 -j33 -N4 "$f" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  else
    plte_len=none
  fi
  echo "$w $h $depth $ctype $plte_len"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  awk -F= -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }
  ' "$1"
}

# The theme sizes of the icon besides the 32 x 32 original (make_icon.py draws them all).
datora_icon_sizes=(16 24 48 64 128 256)

# Checks the icon theme under SHARE (a share/ folder): the 32 x 32 16-colour original, the
# same drawing as 8-bit RGBA at every other size, and the SVG.
check_icons() {
  local share=$1 size header
  header=$(png_header "$share/icons/hicolor/32x32/apps/datora.png") || fail "32x32 icon is not a PNG"
  [ "$header" = "32 32 4 3 48" ] ||
    fail "32x32 icon is not in 16 palette colours (width height depth type PLTE bytes: $header)"
  for size in "${datora_icon_sizes[@]}"; do
    header=$(png_header "$share/icons/hicolor/${size}x${size}/apps/datora.png") ||
      fail "no ${size}x${size} PNG icon"
    [ "$header" = "$size $size 8 6 none" ] ||
      fail "${size}x${size} icon is not $size x $size RGBA: $header"
  done
  grep -q '<svg ' "$share/icons/hicolor/scalable/apps/datora.svg" 2>/dev/null ||
    fail "no scalable SVG icon"
}

# Checks that `appstreamcli compose` keeps the component of the tree under ROOT (installed
# with prefix PREFIX): a software centre lists only what the composer keeps.
check_compose() {
  local root=$1 prefix=$2 work
  work=$(mktemp -d)
  if ! appstreamcli compose --no-color --origin=datora --prefix="$prefix" \
      --result-root="$work/out" --hints-dir="$work/hints" "$root" >"$work/log" 2>&1; then
    fail "appstreamcli compose failed: $(cat "$work/log")"
  fi
  local catalog
  catalog=$(find "$work/out" -name 'datora.xml.gz' | head -n 1)
  [ -n "$catalog" ] && zcat "$catalog" | grep -q '<id>io.github.datora</id>' ||
    fail "appstreamcli compose dropped the component: $(cat "$work/log"; cat "$work"/hints/* 2>/dev/null)"
  zcat "$catalog" | grep -q '<icon type="cached" width="128" height="128">' ||
    fail "the composed component has no 128x128 icon: $(zcat "$catalog")"
  rm -rf "$work"
}

# Checks a manual page: man formats it without a warning and lexgrog finds its NAME line.
check_manual_page() {
  local page=$1 warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed: $warnings"
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  lexgrog "$page" | grep -qF ': "datora - ' || fail "lexgrog finds no NAME line: $(lexgrog "$page")"
}

# The value of a variable in BUILD_DIR's CMakeCache.txt.
cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" | head -n 1
}
