# shellcheck shell=bash
# Shared checks for the installed tree and the Debian package. Sourced; needs bash.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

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
