#!/usr/bin/env bash
# The windows in the user's language: each translated language under its LANG (French by
# LANGUAGE under a German LANG), and English under LC_ALL=C or LANG=C with a LANGUAGE that
# gettext ignores there, and under LANG=en_US.UTF-8. For each: the buttons and labels of both windows as a screen reader
# reads them through AT-SPI, with the press action's key; every accelerator, alone and with
# Alt, under the language's own keyboard layout and under "us" (the Cyrillic, Hebrew and
# Arabic letters there by their place on their own keyboards), pressing its button; the error
# box's text and button.
# The program runs from 15 December 9999 under libfaketime, a step from the end of the
# calendar's range; one X server and one accessibility bus serve every language. Screenshots
# of both windows and the error box in each language go to artefacts/languages_*.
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
# button is "name|key binding|keycode|us keycode": the X keycodes of the key that types its
# letter under the language's own layout and under "us" (where Cyrillic, Hebrew and Arabic
# letters and German's Ü are the keys at their places on the language's own keyboard). Two-
# line captions are read as one line. Keys that are no accelerator, pressed alone and with
# Alt, must do nothing: the Latin letters that look like the Russian and Ukrainian ones.

english() {
  ignored_keys=()
  layout=us
  about_caption="About Datora"
  box_text="Invalid argument to date encode."
  box_ok="OK"
  main_buttons=(
    "Last Year|Alt+L|46|46"
    "Last Month|Alt+M|58|58"
    "Next Year|Alt+N|57|57"
    "Next Month|Alt+H|43|43"
    "About|Alt+A|38|38"
    "Exit|Alt+X|53|53"
  )
  main_labels=(
    "Welcome to the Datora"
    "Click on  buttons to see dates for previous or next year or month."
  )
  about_buttons=("Exit|Alt+X|53|53")
  about_labels=(
    "Orlen's Datora"
    "A small desktop calendar that shows one month at a time."
    "Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system's locale."
  )
}
german() {
  ignored_keys=()
  layout=de
  about_caption="Über Datora"
  box_text="Das Datum liegt außerhalb des unterstützten Bereichs (Jahr 1 bis 9999)."
  box_ok="OK"
  main_buttons=(
    "Voriges Jahr|Alt+V|55|55"
    "Voriger Monat|Alt+M|58|58"
    "Nächstes Jahr|Alt+N|57|57"
    "Nächster Monat|Alt+O|32|32"
    "Über|Alt+Ü|34|34"
    "Beenden|Alt+B|56|56"
  )
  main_labels=("Willkommen bei Datora" "Mit den Knöpfen durch Jahre und Monate blättern.")
  about_buttons=("Schließen|Alt+S|39|39")
  about_labels=(
    "Orlen's Datora"
    "Ein kleiner Desktop-Kalender, der jeweils einen Monat zeigt."
    "Blättern Sie mit den Knöpfen monats- oder jahresweise durch den Kalender, oder wählen Sie einen Tag mit der Maus oder den Pfeiltasten. Die Titelleiste des Fensters zeigt das gewählte Datum im langen Datumsformat des Systems."
  )
}
french() {
  ignored_keys=()
  layout=fr
  about_caption="À propos de Datora"
  box_text="La date est hors de la plage prise en charge (années 1 à 9999)."
  box_ok="OK"
  main_buttons=(
    "Année précédente|Alt+P|33|33"
    "Mois précédent|Alt+C|54|54"
    "Année suivante|Alt+S|39|39"
    "Mois suivant|Alt+V|55|55"
    "À propos|Alt+R|27|27"
    "Quitter|Alt+Q|38|24"
  )
  main_labels=(
    "Bienvenue dans Datora"
    "Les boutons affichent l’année ou le mois précédent ou suivant."
  )
  about_buttons=("Fermer|Alt+F|41|41")
  about_labels=(
    "Orlen's Datora"
    "Un petit calendrier de bureau qui affiche un mois à la fois."
    "Parcourez le calendrier mois par mois ou année par année avec les boutons, ou choisissez un jour avec la souris ou les touches fléchées. Le titre de la fenêtre affiche la date choisie dans le format de date long des paramètres régionaux du système."
  )
}
spanish() {
  ignored_keys=()
  layout=es
  about_caption="Acerca de Datora"
  box_text="La fecha está fuera del intervalo admitido (años 1 a 9999)."
  box_ok="Aceptar"
  main_buttons=(
    "Año anterior|Alt+A|38|38"
    "Mes anterior|Alt+M|58|58"
    "Año siguiente|Alt+G|42|42"
    "Mes siguiente|Alt+U|30|30"
    "Acerca de|Alt+D|40|40"
    "Salir|Alt+S|39|39"
  )
  main_labels=("Bienvenido a Datora" "Los botones muestran el año o el mes anterior o siguiente.")
  about_buttons=("Cerrar|Alt+C|54|54")
  about_labels=(
    "Orlen's Datora"
    "Un pequeño calendario de escritorio que muestra un mes cada vez."
    "Recorra el calendario por meses y por años con los botones, o elija un día con el ratón o con las teclas de flecha. El título de la ventana muestra la fecha elegida en el formato de fecha largo de la configuración regional del sistema."
  )
}
russian() {
  ignored_keys=(58 56 43)
  layout=ru
  about_caption="О программе Datora"
  box_text="Дата вне поддерживаемого диапазона (годы с 1 по 9999)."
  box_ok="OK"
  main_buttons=(
    "Год назад|Alt+Н|29|29"
    "Месяц назад|Alt+М|55|55"
    "Год вперёд|Alt+Г|30|30"
    "Месяц вперёд|Alt+С|54|54"
    "О Datora|Alt+О|44|44"
    "Выход|Alt+В|40|40"
  )
  main_labels=("Добро пожаловать!" "Кнопками листайте годы и месяцы.")
  about_buttons=("Закрыть|Alt+З|33|33")
  about_labels=(
    "Orlen's Datora"
    "Небольшой настольный календарь: один месяц на экране."
    "Листайте календарь по месяцам и годам кнопками или выбирайте день мышью или клавишами со стрелками. В заголовке окна показана выбранная дата в длинном формате даты системной локали."
  )
}
italian() {
  ignored_keys=()
  layout=it
  about_caption="Informazioni su Datora"
  box_text="La data è fuori dall’intervallo supportato (anni da 1 a 9999)."
  box_ok="OK"
  main_buttons=(
    "Anno precedente|Alt+P|33|33"
    "Mese precedente|Alt+C|54|54"
    "Anno successivo|Alt+S|39|39"
    "Mese successivo|Alt+M|58|58"
    "Info|Alt+I|31|31"
    "Esci|Alt+E|26|26"
  )
  main_labels=(
    "Benvenuti in Datora"
    "I pulsanti mostrano l’anno o il mese precedente o successivo."
  )
  about_buttons=("Chiudi|Alt+C|54|54")
  about_labels=(
    "Orlen's Datora"
    "Un piccolo calendario per il desktop che mostra un mese alla volta."
    "Scorri il calendario per mesi e per anni con i pulsanti, oppure scegli un giorno con il mouse o con i tasti freccia. Il titolo della finestra mostra la data scelta nel formato di data esteso delle impostazioni locali del sistema."
  )
}
brazilian() {
  ignored_keys=()
  layout=br
  about_caption="Sobre o Datora"
  box_text="A data está fora do intervalo suportado (anos 1 a 9999)."
  box_ok="OK"
  main_buttons=(
    "Ano anterior|Alt+A|38|38"
    "Mês anterior|Alt+M|58|58"
    "Próximo ano|Alt+P|33|33"
    "Próximo mês|Alt+X|53|53"
    "Sobre|Alt+O|32|32"
    "Sair|Alt+S|39|39"
  )
  main_labels=("Bem-vindo ao Datora" "Os botões mostram o ano ou o mês anterior ou seguinte.")
  about_buttons=("Fechar|Alt+F|41|41")
  about_labels=(
    "Orlen's Datora"
    "Um pequeno calendário para a área de trabalho que mostra um mês por vez."
    "Percorra o calendário por mês e por ano com os botões, ou escolha um dia com o mouse ou com as teclas de seta. O título da janela mostra a data escolhida no formato de data longo do idioma do sistema."
  )
}
polish() {
  ignored_keys=()
  layout=pl
  about_caption="O programie Datora"
  box_text="Data jest poza obsługiwanym zakresem (lata od 1 do 9999)."
  box_ok="OK"
  main_buttons=(
    "Poprzedni rok|Alt+P|33|33"
    "Poprzedni miesiąc|Alt+M|58|58"
    "Następny rok|Alt+N|57|57"
    "Następny miesiąc|Alt+E|26|26"
    "O programie|Alt+O|32|32"
    "Zakończ|Alt+Z|52|52"
  )
  main_labels=("Witamy w Datorze" "Przyciski pokazują poprzedni lub następny rok albo miesiąc.")
  about_buttons=("Zamknij|Alt+Z|52|52")
  about_labels=(
    "Orlen's Datora"
    "Mały kalendarz na pulpit, który pokazuje jeden miesiąc naraz."
    "Przeglądaj kalendarz miesiącami i latami za pomocą przycisków albo wybierz dzień myszą lub klawiszami strzałek. Pasek tytułu okna pokazuje wybraną datę w długim formacie daty ustawień regionalnych systemu."
  )
}
dutch() {
  ignored_keys=()
  layout=us
  about_caption="Over Datora"
  box_text="De datum valt buiten het ondersteunde bereik (jaar 1 tot en met 9999)."
  box_ok="OK"
  main_buttons=(
    "Vorig jaar|Alt+V|55|55"
    "Vorige maand|Alt+M|58|58"
    "Volgend jaar|Alt+J|44|44"
    "Volgende maand|Alt+N|57|57"
    "Over|Alt+O|32|32"
    "Afsluiten|Alt+A|38|38"
  )
  main_labels=("Welkom bij Datora" "Met de knoppen blader je door jaren en maanden.")
  about_buttons=("Sluiten|Alt+S|39|39")
  about_labels=(
    "Orlen's Datora"
    "Een kleine bureaubladkalender die telkens één maand toont."
    "Blader met de knoppen per maand en per jaar door de kalender, of kies een dag met de muis of de pijltjestoetsen. De venstertitel toont de gekozen datum in de lange datumnotatie van de regio-instellingen van het systeem."
  )
}
ukrainian() {
  ignored_keys=(58 56 33)
  layout=ua
  about_caption="Про Datora"
  box_text="Дата поза підтримуваним діапазоном (роки від 1 до 9999)."
  box_ok="OK"
  main_buttons=(
    "Рік назад|Alt+Н|29|29"
    "Місяць назад|Alt+М|55|55"
    "Рік вперед|Alt+Р|43|43"
    "Місяць вперед|Alt+С|54|54"
    "Про програму|Alt+П|42|42"
    "Вийти|Alt+В|40|40"
  )
  main_labels=("Вітаємо в Datora!" "Кнопками гортайте роки й місяці.")
  about_buttons=("Закрити|Alt+З|33|33")
  about_labels=(
    "Orlen's Datora"
    "Невеликий календар для стільниці: один місяць на екрані."
    "Гортайте календар за місяцями й роками кнопками або вибирайте день мишею чи клавішами зі стрілками. У заголовку вікна показано вибрану дату в довгому форматі дати системної локалі."
  )
}
czech() {
  ignored_keys=()
  layout=cz
  about_caption="O aplikaci Datora"
  box_text="Datum je mimo podporovaný rozsah (roky 1 až 9999)."
  box_ok="OK"
  main_buttons=(
    "Předchozí rok|Alt+P|33|33"
    "Předchozí měsíc|Alt+M|58|58"
    "Další rok|Alt+D|40|40"
    "Další měsíc|Alt+C|54|54"
    "O aplikaci|Alt+A|38|38"
    "Ukončit|Alt+U|30|30"
  )
  main_labels=("Vítejte v aplikaci Datora" "Tlačítky listujete po letech a měsících.")
  about_buttons=("Zavřít|Alt+Z|29|52")
  about_labels=(
    "Orlen's Datora"
    "Malý kalendář pro pracovní plochu, který ukazuje vždy jeden měsíc."
    "Tlačítky procházejte kalendář po měsících a po letech, nebo vyberte den myší či klávesami se šipkami. Titulek okna ukazuje vybrané datum v dlouhém formátu data, jaký určuje národní prostředí systému."
  )
}
japanese() {
  ignored_keys=()
  layout=jp
  about_caption="Datora について"
  box_text="日付がサポートされている範囲 (1 年から 9999 年) の外です。"
  box_ok="OK"
  main_buttons=(
    "前年(L)|Alt+L|46|46"
    "前月(M)|Alt+M|58|58"
    "翌年(N)|Alt+N|57|57"
    "翌月(H)|Alt+H|43|43"
    "情報(A)|Alt+A|38|38"
    "終了(X)|Alt+X|53|53"
  )
  main_labels=("Datora へようこそ" "ボタンで年と月を切り替えます。")
  about_buttons=("閉じる(C)|Alt+C|54|54")
  about_labels=(
    "Orlen's Datora"
    "1 か月ずつ表示する小さなデスクトップ カレンダーです。"
    "ボタンで月単位・年単位にカレンダーをめくるか、マウスまたは矢印キーで日を選びます。ウィンドウのタイトルには、選んだ日付がシステムのロケールの長い日付形式で表示されます。"
  )
}
chinese() {
  ignored_keys=()
  layout=cn
  about_caption="关于 Datora"
  box_text="日期超出了支持的范围（1 年至 9999 年）。"
  box_ok="确定"
  main_buttons=(
    "上一年(L)|Alt+L|46|46"
    "上个月(M)|Alt+M|58|58"
    "下一年(N)|Alt+N|57|57"
    "下个月(H)|Alt+H|43|43"
    "关于(A)|Alt+A|38|38"
    "退出(X)|Alt+X|53|53"
  )
  main_labels=("欢迎使用 Datora" "用按钮切换年份和月份。")
  about_buttons=("关闭(C)|Alt+C|54|54")
  about_labels=(
    "Orlen's Datora"
    "一个小巧的桌面日历，每次显示一个月。"
    "用按钮按月、按年翻阅日历，或用鼠标、方向键选择日期。窗口标题以系统区域设置的长日期格式显示所选日期。"
  )
}
hebrew() {
  ignored_keys=()
  layout=il
  about_caption="על אודות Datora"
  box_text="התאריך מחוץ לטווח הנתמך (השנים 1 עד 9999)."
  box_ok="אישור"
  main_buttons=(
    "שנה קודמת|Alt+ק|26|26"
    "חודש קודם|Alt+ד|39|39"
    "שנה הבאה|Alt+ש|38|38"
    "חודש הבא|Alt+ח|44|44"
    "על אודות|Alt+ע|42|42"
    "יציאה|Alt+י|43|43"
  )
  main_labels=("ברוכים הבאים ל־Datora" "בכפתורים עוברים בין שנים וחודשים.")
  about_buttons=("סגירה|Alt+ס|53|53")
  about_labels=(
    "Orlen's Datora"
    "לוח שנה קטן לשולחן העבודה שמציג חודש אחד בכל פעם."
    "אפשר לדפדף בלוח השנה לפי חודשים ושנים בעזרת הכפתורים, או לבחור יום בעכבר או במקשי החצים. כותרת החלון מציגה את התאריך שנבחר בתבנית התאריך הארוכה של הגדרות האזור של המערכת."
  )
}
arabic() {
  ignored_keys=()
  layout=ara
  about_caption="حول Datora"
  box_text="التاريخ خارج النطاق المدعوم (السنوات من 1 إلى 9999)."
  box_ok="حسنًا"
  main_buttons=(
    "السنة السابقة|Alt+س|39|39"
    "الشهر السابق|Alt+ش|38|38"
    "السنة التالية|Alt+ل|42|42"
    "الشهر التالي|Alt+ت|44|44"
    "حول|Alt+ح|33|33"
    "خروج|Alt+خ|32|32"
  )
  main_labels=("مرحبًا بك في Datora" "بالأزرار تنتقل بين السنوات والشهور.")
  about_buttons=("إغلاق|Alt+غ|29|29")
  about_labels=(
    "Orlen's Datora"
    "تقويم صغير لسطح المكتب يعرض شهرًا واحدًا في كل مرة."
    "تنقّل في التقويم شهرًا شهرًا أو سنةً سنةً بالأزرار، أو اختر يومًا بالفأرة أو بمفاتيح الأسهم. ويعرض عنوان النافذة التاريخ المختار بتنسيق التاريخ الطويل المعتمد في النظام."
  )
}

# ---- Keys ----------------------------------------------------------------------------------

# The X keycodes of the buttons' accelerators ("name|binding|keycode|us keycode"), in CODES:
# under the language's own layout (field 3) or under "us" (field 4).
codes_for() { # field entry...
  local field=$1 IFS='|' parts entry
  shift
  CODES=()
  for entry in "$@"; do
    read -r -a parts <<<"$entry"
    CODES+=("${parts[$field - 1]}")
  done
}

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
# box, and Exit's key ending the program with 0 (alone under "us", and with Alt under its own
# layout in a second start).
check_language() { # name texts-function VAR=value...
  local name=$1 texts=$2 own
  shift 2
  "$texts"
  own=$layout
  echo "language $name ($*), layout $own$([ "$own" = us ] || echo " and us")"
  codes_for 3 "${main_buttons[@]}" "${about_buttons[@]}"
  local own_codes=("${CODES[@]}")
  codes_for 4 "${main_buttons[@]}" "${about_buttons[@]}"
  local us_codes=("${CODES[@]}")
  e2e_set_layouts "$own"
  start "$@"
  reader window "Orlen's Datora" "${main_buttons[@]%|*|*}" "${main_labels[@]}"
  e2e_screenshot "languages_${texts}_main"
  e2e_keys press "${own_codes[4]}"
  local about
  about=$(e2e_wait_window_named "$about_caption")
  reader window "$about_caption" "${about_buttons[@]%|*|*}" "${about_labels[@]}"
  e2e_screenshot "languages_${texts}_about"
  e2e_keys press "${own_codes[6]}"
  e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed"
  e2e_wait_active "$E2E_MAIN"
  accelerators "${own_codes[@]:0:5}" "${own_codes[6]}"
  if [ "$own" != us ]; then
    e2e_set_layouts us
    accelerators "${us_codes[@]:0:5}" "${us_codes[6]}"
  fi
  # One month past December 9999: the error box in the language, over the unchanged caption.
  local caption box
  caption=$(xdotool getwindowname "$E2E_MAIN")
  e2e_keys press "${us_codes[3]}"
  box=$(e2e_wait_window_named "Orlen's Datora")
  [ "$box" != "$E2E_MAIN" ] || fail "the main window took the application title"
  e2e_wait_active "$box"
  reader box "Orlen's Datora" "$box_text" "$box_ok"
  e2e_screenshot "languages_${texts}_error_box"
  e2e_keys press "$RETURN"
  e2e_poll 20 e2e_is_hidden "$box" || fail "Enter did not dismiss the error box"
  e2e_wait_active "$E2E_MAIN"
  e2e_title_is "$E2E_MAIN" "$caption" || fail "the caption changed to '$(xdotool getwindowname "$E2E_MAIN")'"
  e2e_keys press "${us_codes[5]}"
  e2e_expect_exit 0 "Exit's key alone under us, $name"
  # Exit's key with Alt under the language's own layout, in a run of its own.
  e2e_set_layouts "$own"
  start "$@"
  e2e_keys press "$ALT" "${own_codes[5]}"
  e2e_expect_exit 0 "Exit's key with Alt under $own, $name"
}

e2e_start_x
a11y_start_buses
e2e_start_keys
# The language as gettext chooses it: LANGUAGE first, but only under a messages locale that
# is neither C nor POSIX.
check_language "English (LC_ALL=C, LANGUAGE=de)" english LC_ALL=C LANGUAGE=de
check_language "English (LANG=C, LANGUAGE=fr)" english LANG=C LANGUAGE=fr
check_language "English (en_US)" english LANG=en_US.UTF-8
check_language French french LANG=de_DE.UTF-8 LANGUAGE=fr
check_language German german LANG=de_DE.UTF-8
check_language Spanish spanish LANG=es_ES.UTF-8
check_language Russian russian LANG=ru_RU.UTF-8
check_language Italian italian LANG=it_IT.UTF-8
check_language "Brazilian Portuguese" brazilian LANG=pt_BR.UTF-8
check_language Polish polish LANG=pl_PL.UTF-8
check_language Dutch dutch LANG=nl_NL.UTF-8
check_language Ukrainian ukrainian LANG=uk_UA.UTF-8
check_language Czech czech LANG=cs_CZ.UTF-8
check_language Japanese japanese LANG=ja_JP.UTF-8
check_language "Simplified Chinese" chinese LANG=zh_CN.UTF-8
check_language Hebrew hebrew LANG=he_IL.UTF-8
check_language Arabic arabic LANG=ar_EG.UTF-8
echo "e2e_languages: all checks passed"
