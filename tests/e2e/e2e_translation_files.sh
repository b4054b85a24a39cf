#!/usr/bin/env bash
# Qt's own texts the program shows come with the program: it reads no translation file at all.
# With Qt's catalogues (every qtbase_ and qt_ file) absent, sound, or damaged in every way
# (bytes flipped, cut short, empty, a picture, a folder, a FIFO nobody writes), the program
# started in Spanish in year 10001 shows the same error box, pixel for pixel, and says only
# its one line about the clock; under strace it opens no .qm file and nothing in the folder
# Qt is pointed at. German, French and Russian open none either.
# E2E_TRANSLATION_STARTS (default 2) starts each case that many times.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1
starts=${E2E_TRANSLATION_STARTS:-2}

command -v qtpaths6 >/dev/null || e2e_skip "qtpaths6 is not installed (Debian: qt6-base-dev-tools)"
command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null ||
  e2e_skip "strace is missing or cannot trace here (scripts/deps.sh installs it)"
faketime_lib=$(e2e_faketime_lib)
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
preload=$(e2e_faketime_preload "$app")
qt_translations=$(qtpaths6 -query QT_INSTALL_TRANSLATIONS)
[ -s "$qt_translations/qtbase_es.qm" ] || e2e_skip "Qt's Spanish translation is not installed"
# Languages the program has texts for, besides Spanish, tried once each.
languages=(de fr ru)

# The binary in a folder of its own, where a qt.conf points Qt at our copies of its
# translations and at its plug-ins where they are.
bin=$E2E_TMP/bin
mkdir "$bin"
cp "$app" "$bin/datora"
files=$E2E_TMP/qt-translations
cat >"$bin/qt.conf" <<CONF
[Paths]
Prefix=$(qtpaths6 -query QT_INSTALL_PREFIX)
Plugins=$(qtpaths6 -query QT_INSTALL_PLUGINS)
Libraries=$(qtpaths6 -query QT_INSTALL_LIBS)
Data=$(qtpaths6 -query QT_INSTALL_DATA)
Translations=$files
CONF

e2e_start_x
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export FONTCONFIG_FILE
FONTCONFIG_FILE=$(e2e_private_font_cache)

# Puts Qt's catalogues (every qtbase_ and qt_ file Qt has) in place, damaged as named.
damage() { # kind
  rm -rf "$files"
  mkdir "$files"
  [ "$1" != absent ] || return 0
  local source target
  for source in "$qt_translations"/qtbase_*.qm "$qt_translations"/qt_*.qm; do
    [ -f "$source" ] || continue
    target=$files/$(basename "$source")
    case "$1" in
      sound) cp "$source" "$target" ;;
      flipped)
        python3 - "$source" "$target" <<'PY'
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
rng = random.Random(200)
for _ in range(200):
    data[rng.randrange(len(data))] ^= rng.randrange(1, 256)
open(sys.argv[2], "wb").write(data)
PY
        ;;
      truncated) head -c 5000 "$source" >"$target" ;;
      empty) : >"$target" ;;
      picture) cp "$here/../../app/resources/datora.png" "$target" ;;
      folder) mkdir "$target" ;;
      fifo) mkfifo "$target" ;;
    esac
  done
}

# libfaketime reads no year past 9999: year 10001 is an offset in days from now (as in
# e2e_clock.sh), where the program shows its error box at once.
target=$(python3 -c 'import datetime; print((datetime.date(9999, 12, 31) - datetime.date(1970, 1, 1)).days + 1 + 366 + 4)')
offset=$((target - $(date +%s) / 86400))
clock_line="datora: Invalid argument to date encode. (the clock's date is in year 10001, outside years 1 to 9999)"

# The program itself, traced by the strace it runs under (once the locale namespace's own
# helpers have made way for strace).
traced_pid() {
  [ "$(cat /proc/"$strace_pid"/comm 2>/dev/null)" = strace ] || return 1
  program=$(cat /proc/"$strace_pid"/task/*/children 2>/dev/null | awk '{print $1; exit}')
  [ -n "$program" ] && [ "$(cat /proc/"$program"/comm 2>/dev/null)" = datora ]
}
box_shown() { box=$(e2e_window_named "Orlen's Datora") && [ -n "$box" ]; }
box_picture() { import -window "$box" png:- 2>/dev/null | md5sum | cut -d' ' -f1; }
# The box drawn whole: the same picture for a second, four looks in a row (on a busy machine
# the button's look can still change a few tenths of a second after the box is active, and
# the first run's picture is what every later run must match).
box_settled() {
  local first look
  first=$(box_picture)
  for look in 1 2 3; do
    sleep 0.3
    picture=$(box_picture)
    [ "$picture" = "$first" ] || return 1
  done
}
box_is() { picture=$(box_picture) && [ "$picture" = "$1" ]; }

# Starts the program in the language on the faked clock under strace; checks that it shows
# the box, opens no translation file and says only its line; the box's picture in $picture.
run() { # language what
  local trace=$E2E_TMP/trace
  rm -f "$trace"
  e2e_start_app env -u LC_ALL -u LC_MESSAGES LANGUAGE="$1" LANG="$1.UTF-8" \
    strace -f -qq -e signal=none -e trace=open,openat,openat2 -o "$trace" \
    -E LD_PRELOAD="$preload" -E FAKETIME="+${offset}d" -E FAKETIME_DONT_FAKE_MONOTONIC=1 \
    -E ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0" "$bin/datora"
  strace_pid=$E2E_APP_PID
  e2e_poll 30 traced_pid || fail "$2: strace started no program: $(cat "$E2E_TMP/app.log")"
  E2E_APP_PID=$program
  E2E_PIDS+=("$program")
  e2e_poll 30 box_shown || fail "$2: no error box; output: $(cat "$E2E_TMP/app.log")"
  e2e_wait_active "$box"
  if [ -z "${expected_picture:-}" ]; then
    e2e_poll 20 box_settled || fail "$2: the box's picture never settled"
  else
    e2e_poll 20 box_is "$expected_picture" ||
      { e2e_screenshot "translation_files_$1"; fail "$2: the box looks otherwise than with no Qt catalogues"; }
  fi
  xdotool key Return
  E2E_APP_PID=$strace_pid
  e2e_expect_exit 1 "the box dismissed ($2)"
  e2e_forget_pid "$program"
  [ "$(cat "$E2E_TMP/app.log")" = "$clock_line" ] || fail "$2: standard error: $(cat "$E2E_TMP/app.log")"
  if grep -E '"[^"]*\.qm"|"'"$files"'[/"]|"'"$qt_translations"'[/"]' "$trace" >"$E2E_TMP/opened"; then
    fail "$2: translation files opened: $(head -n 5 "$E2E_TMP/opened")"
  fi
  grep -q 'openat(' "$trace" || fail "$2: strace saw no opens at all"
}

expected_picture=
for kind in absent sound flipped truncated empty picture folder fifo; do
  damage "$kind"
  for start in $(seq 1 "$starts"); do
    run es "$kind, start $start"
    [ -n "$expected_picture" ] || expected_picture=$picture
  done
  echo "ok  $kind, $starts starts: the same box, no translation file opened"
done

# The other languages, with Qt's catalogues sound and in place: none opened either.
damage sound
for language in "${languages[@]}"; do
  expected_picture=
  run "$language" "$language"
  echo "ok  $language: no translation file opened"
done
echo "e2e_translation_files: all checks passed"
