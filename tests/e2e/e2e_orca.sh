#!/usr/bin/env bash
# What the desktop's screen reader says: Orca runs in a session of its own (Xvfb with openbox,
# a private session bus with its accessibility bus, speech-dispatcher with an output module that
# writes every spoken text to a file) while Datora is driven with real keys from 27 February
# 2026 (the program runs under libfaketime, in its own process). Each step checks the text Orca
# speaks: the start, the same-cell step to 27 March, an arrow key, "where am I" on a day, Tab to
# a button, Space on "Last &Month", "h" and Alt+L with a button focused, "where am I" on a
# button, About shown and hidden. Orca reads a whole row when the focus enters another row
# (its default): each date step only requires the new date, spoken once.
#   e2e_orca.sh DATORA [LOCALE]
# Under a right-to-left language's LOCALE (he_IL.UTF-8) the program's window is mirrored:
# after the start, its accelerator for the next month (by its place under "us"), then Left,
# which on the mirrored calendar reaches the next day, and "where am I" there.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/lib_a11y.sh"
app=$1
locale=${2:-}

faketime_lib=$(e2e_faketime_lib)
generic_module=/usr/lib/speech-dispatcher-modules/sd_generic
a11y_require
command -v orca >/dev/null || e2e_skip "orca is not installed"
command -v speech-dispatcher >/dev/null || e2e_skip "speech-dispatcher is not installed"
[ -x "$generic_module" ] || e2e_skip "speech-dispatcher's generic output module is missing"
[ -n "$faketime_lib" ] || e2e_skip "libfaketime is not installed"
# Orca runs once per user: it refuses to start beside another (and its --replace would kill
# every other one, the user's own screen reader too, so it is not used).
other_orcas=""
for comm in /proc/[0-9]*/comm; do
  [ "$(cat "$comm" 2>/dev/null)" = orca ] || continue
  pid=${comm#/proc/}
  pid=${pid%/comm}
  [ "$(stat -c %u "/proc/$pid" 2>/dev/null)" = "$(id -u)" ] && other_orcas+=" $pid"
done
[ -z "$other_orcas" ] || e2e_skip "Orca already runs for this user (pid$other_orcas): it runs once per user"

e2e_start_x
# Orca and speech-dispatcher keep their settings in a home of their own.
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config"
export XDG_DATA_HOME="$E2E_TMP/home/.local/share" XDG_CACHE_HOME="$E2E_TMP/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export LANG=C.UTF-8 LANGUAGE= LC_ALL=
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0
a11y_start_buses

# speech-dispatcher with one output module: every text it is asked to speak becomes a line.
spoken="$E2E_TMP/spoken.txt"
: >"$spoken"
speechd="$E2E_TMP/speechd"
mkdir -p "$speechd/modules" "$speechd/log"
cat >"$speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "default"
LogLevel 3
LogDir "$speechd/log"
AudioOutputMethod "libao"
AddModule "file" "sd_generic" "file.conf"
DefaultModule "file"
LanguageDefaultModule "en" "file"
DefaultLanguage "en"
EOF
cat >"$speechd/modules/file.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>$spoken"
GenericMaxChunkLength 1000
GenericDelimiters ""
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
EOF
speech-dispatcher -s -t 0 -C "$speechd" >"$E2E_TMP/speechd.log" 2>&1 &
E2E_PIDS+=($!)
speechd_pid=$!
e2e_poll 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  e2e_skip "speech-dispatcher did not start: $(cat "$E2E_TMP/speechd.log")"

# Orca with its default settings. What was spoken, Orca's debug log and the program's output
# stay as artefacts, to explain a failure.
orca_log="$E2E_TMP/orca-debug.out"
# A file not made yet (a skip before the program starts) is no failure of the clean-up, which
# must keep the test's own exit status.
trap 'mkdir -p artefacts; cp -f "$spoken" artefacts/e2e_orca_all_spoken.txt 2>/dev/null || true
  cp -f "$orca_log" artefacts/e2e_orca_debug.txt 2>/dev/null || true
  cp -f "$E2E_TMP/app.log" artefacts/e2e_orca_app.txt 2>/dev/null || true; a11y_cleanup' EXIT
# Orca writes its debug log in blocks to a file but line by line to a terminal: a terminal of
# our own (a pseudo-terminal whose other end is copied to the log) keeps the log up to date.
: >"$orca_log"
"$A11Y_PYTHON" -u - "$orca_log" >"$E2E_TMP/orca-tty" 2>"$E2E_TMP/orca-tty.log" <<'EOF' &
import os
import sys
import termios

leader, follower = os.openpty()
attrs = termios.tcgetattr(follower)
attrs[1] &= ~termios.OPOST  # no carriage return before each newline
attrs[3] &= ~termios.ECHO
termios.tcsetattr(follower, termios.TCSANOW, attrs)
print(os.ttyname(follower), flush=True)
with open(sys.argv[1], "ab", buffering=0) as log:
    while True:
        try:
            data = os.read(leader, 65536)
        except OSError:
            break
        if not data:
            break
        log.write(data)
EOF
E2E_PIDS+=($!)
e2e_poll 10 test -s "$E2E_TMP/orca-tty" || fail "no terminal for Orca's log: $(cat "$E2E_TMP/orca-tty.log")"
orca --debug-file="$(head -n 1 "$E2E_TMP/orca-tty")" -u "$E2E_TMP/orca-prefs" >"$E2E_TMP/orca.log" 2>&1 &
E2E_PIDS+=($!)
orca_pid=$!
spoke() { grep -qF -- "$1" "$spoken"; }
e2e_poll 20 spoke "Screen reader on" ||
  e2e_skip "Orca did not start speaking: $(tail -n 5 "$E2E_TMP/orca.log") $(cat "$spoken")"
kill -0 "$speechd_pid" || fail "speech-dispatcher ended"

# ---- Steps -------------------------------------------------------------------------------

step_count=0
step_start=0
# What Orca spoke since the current step began, one text a line.
said() { tail -c +"$((step_start + 1))" "$spoken"; }
# Orca is done when its debug log (kept up to date, see above) shows every event it queued
# taken off its queue and the last one it took processed to its end; keys it handles at once.
# It speaks through speech-dispatcher, whose file module writes each text within moments, and
# drops what a key interrupts: its speech is in when the spoken text stays the same while Orca
# is done, on two looks a tenth of a second apart.
orca_done() {
  awk '/EVENT MANAGER: Queueing / { queued++ }
       /EVENT MANAGER: Dequeued / { dequeued++; busy = 1 }
       /TOTAL PROCESSING TIME/ { busy = 0 }
       END { exit !(queued == dequeued && !busy) }' "$orca_log"
}
quiet() {
  local i last="" now
  for i in $(seq 1 400); do
    now=$(stat -c %s "$spoken")
    if orca_done; then
      [ "$now" != "$last" ] || return 0
      last=$now
    else
      last=""
    fi
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended: $(tail -n 5 "$E2E_TMP/orca.log")"
    sleep 0.1
  done
  fail "Orca did not fall silent: $(grep -c 'EVENT MANAGER: Queueing ' "$orca_log") events queued," \
    "$(grep -c 'EVENT MANAGER: Dequeued ' "$orca_log") taken"
}
begin() { # description
  step_count=$((step_count + 1))
  step_name=$1
  quiet
  step_start=$(stat -c %s "$spoken")
}
# Waits for the step's speech to hold the text, then for Orca to be silent.
hear() {
  e2e_poll 10 said_has "$1" || step_fail "'$1' was not spoken"
  quiet
}
said_has() { said | grep -qF -- "$1"; }
step_fail() {
  echo "--- step $step_count ($step_name): Orca said:" >&2
  said >&2
  echo "--- end" >&2
  # E2E_ORCA_SURVEY=1 goes on through every step, to see all that is spoken.
  if [ "${E2E_ORCA_SURVEY:-0}" = 1 ]; then
    echo "FAIL (going on): step $step_count ($step_name): $*" >&2
    return 0
  fi
  fail "step $step_count ($step_name): $*"
}
# The text appears exactly once in what the step made Orca say.
once() {
  local n
  n=$(said | grep -oF -- "$1" | wc -l || true)
  [ "$n" -eq 1 ] || step_fail "'$1' spoken $n times, expected once"
}
never() {
  ! said_has "$1" || step_fail "'$1' was spoken"
}
record() {
  mkdir -p artefacts
  {
    echo "== step $step_count: $step_name"
    said
  } >>artefacts/e2e_orca_spoken.txt
}
key() { xdotool key --clearmodifiers "$@"; }

rm -f artefacts/e2e_orca_spoken.txt

# A date step: the keys, the caption it leads to, heard exactly once; the focus stays where it
# was (an accelerator moves it nowhere), so no control is announced.
date_step() { # description keys caption
  begin "$1"
  key "$2"
  e2e_wait_title "$main" "$3"
  hear "$3"
  once "$3"
  never "push button"
  record
}
# "Where am I" (Orca's KP_Enter) on the focused object.
where_am_i() { # description expected
  begin "$1"
  key KP_Enter
  hear "$2"
  record
}

preload=$(e2e_faketime_preload "$app")

begin "start"
# The program's language: English (lib.sh's LANGUAGE=en), or the locale's with no LANGUAGE.
program_lang=$LANG program_language=$LANGUAGE
[ -z "$locale" ] || program_lang=$locale program_language=
LANG=$program_lang LANGUAGE=$program_language FONTCONFIG_FILE=$(e2e_private_font_cache) \
  LD_PRELOAD="$preload" FAKETIME="@2026-02-27 10:00:00" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  e2e_start_app "$app"
main=$(e2e_wait_window)
e2e_wait_title "$main" "Orlen's Datora"
xdotool windowactivate --sync "$main"
hear "February 27, 2026"
once "February 27, 2026"
once "February 2026"
# Rows as they are seen: six weeks, under a row of column headers.
hear "table with 6 rows 7 columns"
record

if [ -n "$locale" ]; then
  # Hebrew's "&חודש הבא" (next month): ח, the key J under "us". On the mirrored calendar the
  # next day is the cell to the left.
  date_step "ח (J) with the calendar focused: 27 March, the same cell" j "March 27, 2026"
  date_step "Left arrow: the next day" Left "March 28, 2026"
  where_am_i "where am I on a day" "row 4 of 6"
  date_step "Right arrow: the day before" Right "March 27, 2026"
  kill -0 "$orca_pid" || fail "Orca ended: $(tail -n 5 "$E2E_TMP/orca.log")"
  echo "PASS: Orca spoke every step of the mirrored calendar as expected"
  exit 0
fi

# 27 February and 27 March 2026 are in the same place of their month's grid.
date_step "h with the calendar focused: 27 March, the same cell" h "March 27, 2026"
date_step "Right arrow" Right "March 28, 2026"
where_am_i "where am I on a day" "row 4 of 6"
date_step "Alt+N with the calendar focused" alt+n "March 28, 2027"

begin "Tab to the first button"
key Tab
hear "Last Year push button"
never "2027"
never "notification"
record
begin "Tab to Last Month"
key Tab
hear "Last Month push button"
never "2027"
never "notification"
record

date_step "Space on Last Month" space "February 28, 2027"
date_step "h with a button focused" h "March 28, 2027"
date_step "Alt+L with a button focused" alt+l "March 28, 2026"
where_am_i "where am I on Last Month" "Alt+M"

begin "a: the About window"
key a
about=$(e2e_wait_window_named "About Datora")
hear "About Datora"
never "2026"
never "notification"
record
# Back in the main window Orca names it by its caption, once, and the focused button: no date
# is announced besides, as the date did not change.
begin "x: the About window hidden"
key x
e2e_poll 20 e2e_is_hidden "$about" || fail "the About window stayed"
hear "Last Month push button"
once "March 28, 2026"
never "notification"
record

kill -0 "$orca_pid" || fail "Orca ended: $(tail -n 5 "$E2E_TMP/orca.log")"
echo "PASS: Orca spoke every step as expected"
