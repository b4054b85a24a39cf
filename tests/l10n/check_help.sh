#!/usr/bin/env bash
# datora --help in the user's language, chosen as gettext chooses: LANGUAGE counts only when
# the messages locale (LC_ALL, else LC_MESSAGES, else LANG) is neither C nor POSIX. Each case
# runs the built binary with only the given locale variables and no display.
#   check_help.sh DATORA
set -euo pipefail
app=$1
status=0
# The answer's first line, as each translation has it (French puts a no-break space before
# its colon).
check() { # expected-first-line VAR=value...
  local expected=$1 answer word
  shift
  answer=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY -u WAYLAND_DISPLAY \
    "$@" "$app" --help 2>&1) || { echo "FAIL: $* datora --help exited $?: $answer"; status=1; return; }
  word=$(head -n 1 <<<"$answer")
  if [ "$word" = "$expected" ]; then
    echo "ok    $*: $word"
  else
    echo "FAIL: $*: the answer begins '$word', expected '$expected'"
    status=1
  fi
}
# The program's own texts wherever the messages locale is C or POSIX.
check 'Usage: datora [QT-OPTION...]'
check 'Usage: datora [QT-OPTION...]' LANGUAGE=de
check 'Usage: datora [QT-OPTION...]' LC_ALL=C LANGUAGE=de
check 'Usage: datora [QT-OPTION...]' LANG=C LANGUAGE=fr
check 'Usage: datora [QT-OPTION...]' LANG=POSIX LANGUAGE=ru
check 'Usage: datora [QT-OPTION...]' LC_MESSAGES=C LANG=de_DE.UTF-8 LANGUAGE=de
check 'Usage: datora [QT-OPTION...]' LC_ALL=C LANG=de_DE.UTF-8
check 'Usage: datora [QT-OPTION...]' LANG=en_US.UTF-8
check 'Usage: datora [QT-OPTION...]' LANG=de_DE.UTF-8 LANGUAGE=en:de
# LANGUAGE before the locale, once the locale is a real one.
check 'Utilisation : datora [OPTION-QT...]' LANG=de_DE.UTF-8 LANGUAGE=fr
check 'Aufruf: datora [QT-OPTION...]' LANG=fr_FR.UTF-8 LANGUAGE=ko:de
check 'Aufruf: datora [QT-OPTION...]' LC_MESSAGES=de_AT.UTF-8 LANG=C
# Each language by its locale alone.
check 'الاستخدام: datora [خيار-QT...]' LANG=ar_EG.UTF-8
check 'Použití: datora [VOLBA-QT...]' LANG=cs_CZ.UTF-8
check 'Aufruf: datora [QT-OPTION...]' LANG=de_DE.UTF-8
check 'Uso: datora [OPCIÓN-DE-QT...]' LANG=es_ES.UTF-8
check 'Utilisation : datora [OPTION-QT...]' LANG=fr_FR.UTF-8
check 'שימוש: datora [אפשרות-QT...]' LANG=he_IL.UTF-8
check 'Uso: datora [OPZIONE-QT...]' LANG=it_IT.UTF-8
check '使い方: datora [Qt のオプション...]' LANG=ja_JP.UTF-8
check 'Gebruik: datora [QT-OPTIE...]' LANG=nl_NL.UTF-8
check 'Użycie: datora [OPCJA-QT...]' LANG=pl_PL.UTF-8
check 'Uso: datora [OPÇÃO-DO-QT...]' LANG=pt_BR.UTF-8
check 'Usage: datora [QT-OPTION...]' LANG=pt_PT.UTF-8
check 'Использование: datora [ПАРАМЕТР-QT...]' LANG=ru_RU.UTF-8
check 'Використання: datora [ПАРАМЕТР-QT...]' LANG=uk_UA.UTF-8
check '用法：datora [Qt 选项...]' LANG=zh_CN.UTF-8
[ $status -eq 0 ] && echo "PASS: datora --help speaks the user's language"
exit $status
