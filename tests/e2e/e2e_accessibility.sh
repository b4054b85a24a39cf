#!/usr/bin/env bash
# What a screen reader reads through AT-SPI: the main window's buttons by name, right under the
# window's client area (one unnamed level under the window); the calendar as a table named by
# its month with the selected day's cell selected and focused, named by its date and headed by
# its long day name; after "Next Mont&h" (the focus stays on the calendar) the table's new name
# and exactly one focus event, for the new day's cell; "E&xit" then ends the program with 0.
# The program runs with Qt's AT-SPI bridge always on, on a private session bus with its own
# accessibility bus.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

. "$here/lib_a11y.sh"
python=$A11Y_PYTHON
a11y_require

e2e_start_x
a11y_start_buses


QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_start_app "$app"
main=$(e2e_wait_window)
e2e_wait_title "$main" "Orlen's Datora"
xdotool windowactivate --sync "$main"
e2e_wait_active "$main"

# What the test expects the table, the selected cell (the caption's date) and its header to
# read.
expected_month() { printf '%s %04d\n' "${E2E_MONTHS[$((E2E_M - 1))]}" "$E2E_Y"; }
weekday=$(LC_ALL=C date -d "$E2E_Y-$E2E_M-$E2E_D" +%A)

reader="$here/accessibility_reader.py"
PYTHONPATH=$here "$python" "$reader" read "$(expected_month)" "$(e2e_caption)" "$weekday"
e2e_step_month +1
PYTHONPATH=$here "$python" "$reader" step alt+h "$(expected_month)" "$(e2e_caption)"
e2e_expect_caption "$main"

# The program ends cleanly with screen readers' interfaces alive: "E&xit", exit code 0.
xdotool key alt+x
e2e_expect_exit 0 "E&xit with the accessibility bridge on"
echo "PASS: buttons, table, selected cell and its announcement read through AT-SPI"
