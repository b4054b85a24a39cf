#!/usr/bin/env bash
# The program's own translations are compiled in; Qt's own (the error box's button) are
# files on disk. Started in Spanish with Qt's Spanish file damaged in every way (bytes
# flipped, cut short, empty, a picture, a folder, a FIFO nobody writes), the program never
# crashes or hangs: it says in one line which file it left out and runs (tst_translations
# checks the texts themselves). Another sound catalogue in that file's place is taken
# without a word.
# E2E_TRANSLATION_STARTS (default 2) starts each case that many times.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1
starts=${E2E_TRANSLATION_STARTS:-2}

command -v qtpaths6 >/dev/null || e2e_skip "qtpaths6 is not installed (Debian: qt6-base-dev-tools)"
qt_translations=$(qtpaths6 -query QT_INSTALL_TRANSLATIONS)
[ -s "$qt_translations/qtbase_es.qm" ] || e2e_skip "Qt's Spanish translation is not installed"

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

# Puts Qt's Spanish file in place, damaged as named.
damage() { # kind
  rm -rf "$files"
  mkdir "$files"
  local target=$files/qtbase_es.qm
  case "$1" in
    sound) cp "$qt_translations/qtbase_es.qm" "$target" ;;
    foreign) cp "$qt_translations/qtbase_de.qm" "$target" ;;
    flipped)
      python3 - "$qt_translations/qtbase_es.qm" "$target" <<'PY'
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
rng = random.Random(200)
for _ in range(200):
    data[rng.randrange(len(data))] ^= rng.randrange(1, 256)
open(sys.argv[2], "wb").write(data)
PY
      ;;
    truncated) head -c 5000 "$qt_translations/qtbase_es.qm" >"$target" ;;
    empty) : >"$target" ;;
    picture) cp "$here/../../app/resources/datora.png" "$target" ;;
    folder) mkdir "$target" ;;
    fifo) mkfifo "$target" ;;
  esac
}

for kind in sound foreign flipped truncated empty picture folder fifo; do
  damage "$kind"
  for start in $(seq 1 "$starts"); do
    e2e_start_app env -u LC_ALL -u LC_MESSAGES LANGUAGE=es LANG=es_ES.UTF-8 "$bin/datora"
    e2e_wait_main
    kill -TERM "$E2E_APP_PID"
    e2e_expect_exit 0 "SIGTERM ($kind, start $start)"
    case "$kind" in
      sound | foreign)
        [ ! -s "$E2E_TMP/app.log" ] || fail "$kind: $(cat "$E2E_TMP/app.log")" ;;
      *)
        [ "$(wc -l <"$E2E_TMP/app.log")" -eq 1 ] &&
          grep -Eq "^datora: $files/qtbase_es.qm is damaged \(.+\); Qt's own texts stay in English$" \
            "$E2E_TMP/app.log" || fail "$kind: $(cat "$E2E_TMP/app.log")" ;;
    esac
  done
  echo "ok  $kind, $starts starts: $(cat "$E2E_TMP/app.log")"
done
echo "e2e_translation_files: all checks passed"
