#!/usr/bin/env bash
# The windows in the user's language: under LANGUAGE=de, fr, es and ru (no other locale
# variable set), and with no language under LANG=C and LANG=en_US.UTF-8, where the texts are
# the English ones of old. For each: the buttons and labels of both windows as a screen reader
# reads them through AT-SPI, with the press action's key; every accelerator, alone and with
# Alt, under the language's own keyboard layout and under "us" (the Russian letters there by
# their place on a Russian keyboard), pressing its button; the error box's text and button.
# The program runs from 15 December 9999 under libfaketime, a step from the end of the
# calendar's range; one X server and one accessibility bus serve every language.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/lib_keys.sh"
app=$1

. "$here/lib_a11y.sh"
a11y_require
command -v setxkbmap >/dev/null || e2e_skip "setxkbmap is not installed"
faketime_lib=$(e2e_faketime_lib)
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
preload=$(e2e_faketime_preload "$app")

ALT=64 RETURN=36

# ---- What each language shows, as the translations have it --------------------------------
# Per language: the About window's caption, the error box's text and its button (Qt's own
# translation), the main window's buttons in the order Last Year, Last Month, Next Year, Next
# Month, About, Exit, then its labels, and the About window's button, then its labels. A
# button is "name|key binding|X keycode of its letter": the key that types the letter under
# the language's own layout, the same key under "us". Two-line captions are read as one line.
english() {
  ignored_keys=()
  about_caption="About Datora"
  box_text="Invalid argument to date encode."
  box_ok="OK"
  main_buttons=("Last Year|Alt+L|46" "Last Month|Alt+M|58" "Next Year|Alt+N|57"
    "Next Month|Alt+H|43" "About|Alt+A|38" "Exit|Alt+X|53")
  main_labels=("Welcome to the Datora"
    "Click on  buttons to see dates for previous or next year or month.")
  about_buttons=("Exit|Alt+X|53")
  about_labels=("Orlen's Datora" "A small desktop calendar that shows one month at a time."
    "Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system's locale.")
}
german() {
  ignored_keys=()
  about_caption="Über Datora"
  box_text="Ungültiges Argument beim Umwandeln in ein Datum."
  box_ok="OK"
  main_buttons=("Voriges Jahr|Alt+V|55" "Voriger Monat|Alt+M|58" "Nächstes Jahr|Alt+N|57"
    "Nächster Monat|Alt+O|32" "Über|Alt+B|56" "Beenden|Alt+E|26")
  main_labels=("Willkommen bei Datora" "Mit den Knöpfen durch Jahre und Monate blättern.")
  about_buttons=("Schließen|Alt+S|39")
  about_labels=("Orlen's Datora" "Ein kleiner Desktop-Kalender, der jeweils einen Monat zeigt."
    "Blättern Sie mit den Knöpfen monats- oder jahresweise durch den Kalender, oder wählen Sie einen Tag mit der Maus oder den Pfeiltasten. Die Titelleiste des Fensters zeigt das gewählte Datum im langen Datumsformat des Systems.")
}
# AZERTY moves A, Q, Z, W and M; none of these accelerators is among them.
french() {
  ignored_keys=()
  about_caption="À propos de Datora"
  box_text="Argument non valide pour le codage d’une date."
  box_ok="OK"
  main_buttons=("Année précédente|Alt+P|33" "Mois précédent|Alt+C|54" "Année suivante|Alt+S|39"
    "Mois suivant|Alt+V|55" "À propos|Alt+R|27" "Quitter|Alt+U|30")
  main_labels=("Bienvenue dans Datora" "Les boutons montrent l’année ou le mois précédent ou suivant.")
  about_buttons=("Fermer|Alt+F|41")
  about_labels=("Orlen's Datora" "Un petit calendrier de bureau qui affiche un mois à la fois."
    "Parcourez le calendrier mois par mois ou année par année avec les boutons, ou choisissez un jour avec la souris ou les touches fléchées. Le titre de la fenêtre affiche la date choisie dans le format de date long des paramètres régionaux du système.")
}
spanish() {
  ignored_keys=()
  about_caption="Acerca de Datora"
  box_text="Argumento no válido al codificar una fecha."
  box_ok="Aceptar"
  main_buttons=("Año anterior|Alt+A|38" "Mes anterior|Alt+M|58" "Año siguiente|Alt+S|39"
    "Mes siguiente|Alt+U|30" "Acerca de|Alt+C|54" "Salir|Alt+L|46")
  main_labels=("Bienvenido a Datora" "Los botones muestran el año o el mes anterior o siguiente.")
  about_buttons=("Cerrar|Alt+C|54")
  about_labels=("Orlen's Datora" "Un pequeño calendario de escritorio que muestra un mes cada vez."
    "Recorra el calendario por meses y por años con los botones, o elija un día con el ratón o con las teclas de flecha. El título de la ventana muestra la fecha elegida en el formato de fecha largo de la configuración regional del sistema.")
}
# The Cyrillic letters sit at the same keys under "ru" and, by their place, under "us":
# Н on Y, М on V, Г on U, В on D, О on J, Ы on S, З on P.
# The Latin letters that look like Cyrillic ones are other keys: the US M is Ь, the US B is
# И, and neither presses anything.
russian() {
  ignored_keys=(58 56)
  about_caption="О программе Datora"
  box_text="Недопустимый аргумент при кодировании даты."
  box_ok="OK"
  main_buttons=("Год назад|Alt+Н|29" "Месяц назад|Alt+М|55" "Год вперёд|Alt+Г|30"
    "Месяц вперёд|Alt+В|40" "О Datora|Alt+О|44" "Выход|Alt+Ы|39")
  main_labels=("Добро пожаловать!" "Кнопками листайте годы и месяцы.")
  about_buttons=("Закрыть|Alt+З|33")
  about_labels=("Orlen's Datora" "Небольшой настольный календарь, показывающий один месяц за раз."
    "Листайте календарь по месяцам и годам кнопками или выбирайте день мышью или клавишами со стрелками. В заголовке окна показана выбранная дата в длинном формате даты системной локали.")
}

# ---- Keys ----------------------------------------------------------------------------------

# The X keycode of a button's accelerator ("name|binding|keycode").
keycode_of() { local IFS='|' parts; read -r -a parts <<<"$1"; echo "${parts[2]}"; }

# ---- The program ---------------------------------------------------------------------------

# Starts the program with only the given locale variables set, on 15 December 9999, with
# Qt's AT-SPI bridge on; waits for the main window, active, in E2E_MAIN.
start() { # VAR=value...
  e2e_start_app env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" \
    FONTCONFIG_FILE="$(e2e_private_font_cache)" LD_PRELOAD="$preload" \
    FAKETIME="@9999-12-15 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app"
  e2e_wait_main
  e2e_wait_active "$E2E_MAIN"
  # shellcheck disable=SC2034 # the date that lib.sh's steps and captions follow
  E2E_Y=9999 E2E_M=12 E2E_D=15
}

reader() {
  PYTHONPATH=$here "$A11Y_PYTHON" "$here/languages_reader.py" "$@" ||
    fail "reading '$2' through AT-SPI failed; program output: $(tail -n 20 "$E2E_TMP/app.log")"
}

# ---- Checks --------------------------------------------------------------------------------

# Every accelerator but Exit's, alone and with Alt, under the layout now set: the year steps
# back and forth, then the month, leaving the date at 15 December 9999; About and back.
accelerators() { # keycodes of Last Year, Last Month, Next Year, Next Month, About, About's button
  # Keys that are no accelerator, alone and with Alt: the step after them shows they did nothing.
  local key
  for key in "${ignored_keys[@]}"; do
    e2e_keys press "$key"
    e2e_keys press "$ALT" "$key"
  done
  e2e_key_step year -1 "$1"
  e2e_key_step year -1 "$ALT" "$1"
  e2e_key_step year +1 "$3"
  e2e_key_step year +1 "$ALT" "$3"
  e2e_key_step month -1 "$2"
  e2e_key_step month -1 "$ALT" "$2"
  e2e_key_step month +1 "$4"
  e2e_key_step month +1 "$ALT" "$4"
  ! e2e_has_window_named "$about_caption" || fail "a key that is no accelerator opened About"
  e2e_about_and_back "$5" "$6" "$about_caption"
  e2e_about_and_back "$ALT $5" "$ALT $6" "$about_caption"
}

# One language: its texts, its accelerators under its own layout and under "us", the error
# box, and Exit's key ending the program with 0 (alone, or with Alt for the second start).
check_language() { # name texts-function own-layout VAR=value...
  local name=$1 texts=$2 own=$3 layout about
  shift 3
  "$texts"
  echo "language $name ($*), layout $own$([ "$own" = us ] || echo " and us")"
  local codes=() entry
  for entry in "${main_buttons[@]}" "${about_buttons[@]}"; do
    codes+=("$(keycode_of "$entry")")
  done
  e2e_set_layouts "$own"
  start "$@"
  reader window "Orlen's Datora" "${main_buttons[@]%|*}" "${main_labels[@]}"
  e2e_keys press "${codes[4]}"
  about=$(e2e_wait_window_named "$about_caption")
  reader window "$about_caption" "${about_buttons[@]%|*}" "${about_labels[@]}"
  e2e_keys press "${codes[6]}"
  e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed"
  e2e_wait_active "$E2E_MAIN"
  for layout in "$own" us; do
    [ "$layout" = "$own" ] || e2e_set_layouts "$layout"
    accelerators "${codes[0]}" "${codes[1]}" "${codes[2]}" "${codes[3]}" \
      "${codes[4]}" "${codes[6]}"
    [ "$own" != us ] || break
  done
  # One month past December 9999: the error box in the language, over the unchanged caption.
  local caption box
  caption=$(xdotool getwindowname "$E2E_MAIN")
  e2e_keys press "${codes[3]}"
  box=$(e2e_wait_window_named "Orlen's Datora")
  [ "$box" != "$E2E_MAIN" ] || fail "the main window took the application title"
  e2e_wait_active "$box"
  reader box "Orlen's Datora" "$box_text" "$box_ok"
  e2e_keys press "$RETURN"
  e2e_poll 20 e2e_is_hidden "$box" || fail "Enter did not dismiss the error box"
  e2e_wait_active "$E2E_MAIN"
  e2e_title_is "$E2E_MAIN" "$caption" || fail "the caption changed to '$(xdotool getwindowname "$E2E_MAIN")'"
  e2e_keys press "${codes[5]}"
  e2e_expect_exit 0 "Exit's key alone under us, $name"
  # Exit's key with Alt under the language's own layout, in a run of its own.
  e2e_set_layouts "$own"
  start "$@"
  e2e_keys press "$ALT" "${codes[5]}"
  e2e_expect_exit 0 "Exit's key with Alt under $own, $name"
}

e2e_start_x
a11y_start_buses
e2e_start_keys
check_language German german de LANGUAGE=de
check_language French french fr LANGUAGE=fr
check_language Spanish spanish es LANGUAGE=es
check_language Russian russian ru LANGUAGE=ru
check_language "English (C)" english us LANG=C
check_language "English (en_US)" english us LANG=en_US.UTF-8
echo "e2e_languages: all checks passed"
