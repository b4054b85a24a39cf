#!/usr/bin/env bash
# Both windows look as designed whatever fonts are installed beside the ones the package
# depends on. With Debian's Noto fonts (core and CJK) added, fontconfig would prefer Noto Sans
# (or Noto Sans CJK, Noto Sans Thai for those languages) for the layouts' font names; the
# program still draws in the package's fonts, and only the characters those lack come from
# Noto, glyph by glyph. In several system locales, each pinned in a private mount namespace,
# every control of both windows has exactly the geometry, read through AT-SPI, of the run with
# the package's fonts alone; in Latin locales the windows' pixels are the same too, and where
# the day names need another script only the calendar's pixels differ (they are drawn).
# With Noto alone, the windows grow with their taller text and every control stays in view.
#   e2e_fonts.sh DATORA CACHE_FOLDER FONT_PACKAGE...
# The Noto packages (scripts/deps.sh) are downloaded with apt-get and unpacked under
# CACHE_FOLDER, never installed; the FONT_PACKAGEs are the package's own (installed) ones.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/lib_a11y.sh"
. "$here/lib_fonts.sh"
app=$1
cache=$(realpath -m "$2")
shift 2
[ $# -gt 0 ] || fail "no font packages named"
declared=("$@")
. "$here/../../scripts/deps.sh"
extra=("${datora_test_downloads[@]}")
locales=(C de_DE.UTF-8 ja_JP.UTF-8 th_TH.UTF-8 hi_IN.UTF-8)

a11y_require
for tool in import compare convert dpkg-deb; do
  command -v "$tool" >/dev/null || e2e_skip "$tool is not installed"
done
# The system locale file, replaced for the program alone (by lib.sh's e2e_start_app).
unshare -m true 2>/dev/null || unshare -rm true 2>/dev/null ||
  e2e_skip "no mount namespace can be made here (unshare -m and -rm fail)"
[ -e /etc/default/locale ] || [ -e /etc/locale.conf ] ||
  e2e_skip "no system locale file to stand in for (/etc/default/locale, /etc/locale.conf)"

fonts_unpack "$cache" "${extra[@]}"
declared_conf=$(fonts_config declared "$cache" "${declared[@]}")
noto_conf=$(fonts_config noto "$cache" "${declared[@]}" "${extra[@]}")
# The font caches first, outside the program's start-up wait.
FONTCONFIG_FILE=$noto_conf fc-cache >/dev/null 2>&1 || true
FONTCONFIG_FILE=$declared_conf fc-cache >/dev/null 2>&1 || true
[ "$(FONTCONFIG_FILE=$noto_conf fc-match -f '%{family[0]}' sans-serif)" = "Noto Sans" ] ||
  fail "with Noto added, fontconfig's sans-serif is $(FONTCONFIG_FILE=$noto_conf fc-match sans-serif)"

e2e_start_x
a11y_start_buses
# The pointer away from both windows, so that no hover changes a picture.
xdotool mousemove 1010 750
out=$E2E_TMP/runs
mkdir "$out"

# The program with the given fonts and system locale (also the session's LANG, as on a
# desktop of that language, which steers fontconfig's choices).
start_with() { # FONTS_CONF LOCALE
  local file=$E2E_TMP/locale-$2
  printf 'LANG=%s\n' "$2" >"$file"
  FONTCONFIG_FILE=$1 LANG=$2 LC_ALL='' LANGUAGE='' QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    E2E_SYSTEM_LOCALE_FILE=$file e2e_start_app "$app"
}

# A picture of a window once it has settled: two captures a moment apart agree.
capture() { # WINDOW FILE
  local _
  import -window "$1" "$2.a.png"
  for _ in $(seq 1 50); do
    sleep 0.2
    import -window "$1" "$2.b.png"
    if [ "$(compare -metric AE "$2.a.png" "$2.b.png" null: 2>&1 || true)" = 0 ]; then
      mv "$2.b.png" "$2"
      rm -f "$2.a.png"
      return 0
    fi
    mv "$2.b.png" "$2.a.png"
  done
  fail "window $1 did not settle on one picture"
}

# Number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# The About window's caption and the letter of "&About" in the session's language (German and
# Japanese are the ones of these locales the program is translated to).
about_caption() { # LOCALE
  case $1 in
    de_*) echo "Über Datora" ;;
    ja_*) echo "Datora について" ;;
    *) echo "About Datora" ;;
  esac
}
about_key() { # LOCALE
  case $1 in
    de_*) echo udiaeresis ;;
    *) echo a ;;
  esac
}

# One run: both windows' geometry and pictures under NAME.
run() { # NAME FONTS_CONF LOCALE
  local name=$1 about_name
  about_name=$(about_caption "$3")
  start_with "$2" "$3"
  local about
  e2e_wait_main
  e2e_wait_active "$E2E_MAIN"
  PYTHONPATH=$here "$A11Y_PYTHON" "$here/geometry_reader.py" "$E2E_APP_PID" "Orlen's Datora" \
    >"$out/$name.main" || fail "$name: the main window could not be read"
  capture "$E2E_MAIN" "$out/$name.main.png"
  xdotool key "$(about_key "$3")"
  about=$(e2e_wait_window_named "$about_name")
  e2e_wait_active "$about"
  PYTHONPATH=$here "$A11Y_PYTHON" "$here/geometry_reader.py" "$E2E_APP_PID" "$about_name" \
    >"$out/$name.about" || fail "$name: the About window could not be read"
  capture "$about" "$out/$name.about.png"
  kill -TERM "$E2E_APP_PID"
  e2e_expect_exit 0 "SIGTERM ($name)"
}

# The calendar's rectangle in the main window's geometry, as ImageMagick draws one.
calendar_box() { # GEOMETRY_FILE
  awk '$1 == "table" { split($3, p, ","); split($4, s, "x");
    printf "%d,%d %d,%d\n", p[1], p[2], p[1] + s[1] - 1, p[2] + s[2] - 1 }' "$1"
}

run reference "$declared_conf" C
grep -qx 'window 427x273' "$out/reference.main" ||
  fail "with the package's fonts the main window is $(cat "$out/reference.main")"
grep -qx 'window 426x273' "$out/reference.about" ||
  fail "with the package's fonts the About window is $(head -n 1 "$out/reference.about")"
box=$(calendar_box "$out/reference.main")
[ -n "$box" ] || fail "no calendar in the main window: $(cat "$out/reference.main")"

for locale in "${locales[@]}"; do
  for fonts in declared noto; do
    conf=$declared_conf
    [ "$fonts" = noto ] && conf=$noto_conf
    name=$fonts-$locale
    run "$name" "$conf" "$locale"
    # Each locale against the package's fonts alone in the same locale: the session's language
    # also picks the windows' texts (German here), whose labels fit their own text.
    for window in main about; do
      diff -u "$out/declared-$locale.$window" "$out/$name.$window" >"$out/diff" ||
        fail "$name: the $window window's geometry differs from the package's fonts alone:
$(cat "$out/diff")"
      [ "$(head -n 1 "$out/$name.$window")" = "$(head -n 1 "$out/reference.$window")" ] ||
        fail "$name: the $window window is $(head -n 1 "$out/$name.$window")"
    done
  done
  same=declared-$locale
  with=noto-$locale
  if [ "${locale%%_*}" = ja ]; then
    # The windows' own texts are Japanese, which the package's fonts lack: Noto draws them,
    # in both windows, whose geometry stays.
    for window in about main; do
      n=$(differing "$out/$same.$window.png" "$out/$with.$window.png")
      [ "$n" != 0 ] || fail "$locale: the $window window looks the same with Noto added"
    done
    echo "ok  $locale: both windows' geometry as with the package's fonts alone, texts from Noto"
    continue
  fi
  # The About window is the program's own text in a Latin script: the same pixels.
  n=$(differing "$out/$same.about.png" "$out/$with.about.png")
  [ "$n" = 0 ] || fail "$locale: with Noto added the About window differs in $n pixels"
  n=$(differing "$out/$same.main.png" "$out/$with.main.png")
  case "$locale" in
    C | de_DE.*)
      [ "$n" = 0 ] || fail "$locale: with Noto added the main window differs in $n pixels"
      echo "ok  $locale: both windows' geometry and pixels as with the package's fonts alone"
      continue ;;
  esac
  # Day names in a script the package's fonts lack: Noto draws them, so the calendar differs,
  # and nothing else does.
  [ "$n" != 0 ] || fail "$locale: the day names look the same with Noto added (not drawn from it)"
  for f in "$same" "$with"; do
    convert "$out/$f.main.png" -fill black -draw "rectangle ${box/ / }" "$out/$f.masked.png"
  done
  n=$(differing "$out/$same.masked.png" "$out/$with.masked.png")
  [ "$n" = 0 ] || fail "$locale: with Noto added the main window differs outside the calendar in $n pixels"
  echo "ok  $locale: both windows' geometry as with the package's fonts alone, day names from Noto"
done
# Without the package's fonts the names are left to fontconfig (Noto Sans here), whose text
# is taller: both windows grow with their controls, and every control stays in view.
run without "$(fonts_config without "$cache" "${extra[@]}")" C
for window in main about; do
  awk -v what="$window" '
    NR == 1 { split($2, size, "x"); W = size[1]; H = size[2]; next }
    $1 == "scroll-bar" { print what ": a scroll bar: " $0; bad = 1 }
    { split($(NF - 1), p, ","); split($NF, s, "x")
      if (p[1] < 0 || p[2] < 0 || p[1] + s[1] > W || p[2] + s[2] > H) {
        print what ": out of the " W "x" H " window: " $0; bad = 1 } }
    END { exit bad }' "$out/without.$window" >"$out/diff" ||
    fail "without the package's fonts: $(cat "$out/diff")"
done
[ "$(head -n 1 "$out/without.main")" != 'window 427x273' ] ||
  fail "without the package's fonts the text height stayed 13: nothing was tested"
echo "ok  without the package's fonts: both windows grew with their controls ($(head -n 1 "$out/without.main"))"

mkdir -p artefacts
cp "$out/noto-ja_JP.UTF-8.main.png" artefacts/fonts_noto_ja_JP_main.png
cp "$out/without.main.png" artefacts/fonts_without_packaged_main.png
echo "PASS: both windows keep their geometry with Noto added, in ${locales[*]}, and grow without the package's fonts"
