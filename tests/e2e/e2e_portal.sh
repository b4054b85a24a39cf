#!/usr/bin/env bash
# The desktop's colour scheme and text scaling from the real settings portal, in Xvfb with
# openbox: a dark preference paints the main window dark with the hint at 3:1 or more, at start
# and when it changes while the program runs, and back; text scaling 1.5 makes the text height
# 19 or 20 and the window grow by it, but not twice where Xft.dpi carries it already; no
# portal, a portal without the keys or with its defaults, one that answers late and one that
# answers and signals values of the wrong kinds: the picture of a run without any bus, pixel
# for pixel. Text scaling changed while the program runs is followed as a start with it
# would, and not twice over either.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
. "$here/lib_desktop.sh"
. "$here/lib_portal.sh"
app=$1
command -v dbus-daemon >/dev/null || e2e_skip "dbus-daemon is not installed"
portal_require
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || e2e_skip "python3-gi is not installed"

e2e_start_x
# The desktop switch that wakes openbox shows its popup for a while; pictures come after it.
e2e_poll 20 desktop_no_popups || fail "a popup stays on the screen"
portal_private_settings
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# Starts the program with the given environment changes and waits for its painted, active
# window (the focus shows in the picture).
start() {
  e2e_start_app env "$@" "$app"
  e2e_wait_main
  e2e_wait_active "$E2E_MAIN"
  e2e_poll 20 painted || fail "the window was not painted"
}
# start, run again (three times at most) until the portal's answers came in time.
start_answered() {
  local attempt
  for attempt in 1 2 3; do
    start "$@"
    portal_answered_in_time "$E2E_TMP/app.log" && return 0
    stop
  done
  fail "the portal never answered in time: $(grep 'portal' "$E2E_TMP/app.log")"
}
stop() {
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_forget_pid "$E2E_APP_PID"
}
# The figures of the window on the screen now (theme_contrast.py), once it shows its banner.
measure() {
  local x y
  read -r x y < <(e2e_client_origin "$E2E_MAIN")
  import -window root -depth 8 "$E2E_TMP/screen.ppm" 2>/dev/null || return 1
  python3 "$here/theme_contrast.py" "$E2E_TMP/screen.ppm" "$x" "$y" >"$E2E_TMP/figures"
}
painted() { measure && grep -q '^banner #bce2ad$' "$E2E_TMP/figures"; }
figure() { awk -v n="$1" '$1 == n {print $'"${2:-2}"'}' "$E2E_TMP/figures"; }
# The window's client area as a picture.
picture() { import -window "$E2E_MAIN" "$E2E_TMP/$1.png"; }
same_picture() { # a b
  [ "$(compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1)" = 0 ]
}
# The picture once painting has settled: two in a row the same.
settled_picture() { # name
  picture "$1"
  settled() { cp "$E2E_TMP/$1.png" "$E2E_TMP/$1-before.png" && picture "$1" && same_picture "$1-before" "$1"; }
  e2e_poll 20 settled "$1" || fail "the window keeps changing"
}
# The window shows today's picture (from a run without a bus), once it has painted it.
expect_today() { # name why
  shows_today() { picture "$1" && same_picture today "$1"; }
  e2e_poll 10 shows_today "$1" || {
    cp "$E2E_TMP/$1.png" "artefacts/portal-$1.png" 2>/dev/null || true
    fail "$2: the picture differs from the one without a bus"
  }
}
client_size() { xwininfo -id "$E2E_MAIN" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}'; }
# The face is dark, and the hint reads on it at 3:1 or more.
dark_face() {
  local f
  f=$(figure hint 4)
  [ ${#f} -eq 7 ] && [ $((16#${f:1:2} + 16#${f:3:2} + 16#${f:5:2})) -lt $((3 * 96)) ]
}
expect_dark() { # when
  measure
  dark_face || fail "$1: the window's face is $(figure hint 4), not dark"
  awk -v r="$(figure hint)" 'BEGIN {exit !(r >= 3.0)}' || fail "$1: the hint reads at $(figure hint):1"
}

# Today's picture: no session bus at all (its address leads nowhere).
start DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-bus"
settled_picture today
e2e_screenshot portal-none
stop

# A session bus without a portal; then the portal, first with no backends (no settings at
# all), then with GNOME's at their defaults.
desktop_start_bus
start
expect_today bus-only "with a bus but no portal"
stop
mkdir "$E2E_TMP/no-backends"
XDG_DESKTOP_PORTAL_DIR="$E2E_TMP/no-backends" "$PORTAL" >"$E2E_TMP/portal-nokeys.log" 2>&1 &
nokeys=$!
E2E_PIDS+=("$nokeys")
portal_owned() {
  [ "$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop 2>/dev/null)" = "(true,)" ]
}
e2e_poll 20 portal_owned || fail "the portal did not start: $(cat "$E2E_TMP/portal-nokeys.log")"
[ -z "$(portal_read org.freedesktop.appearance color-scheme)" ] ||
  fail "the portal without backends has a colour scheme"
start
expect_today no-keys "with a portal without settings"
stop
kill "$nokeys"
wait "$nokeys" 2>/dev/null || true
e2e_forget_pid "$nokeys"
e2e_poll 20 eval '! portal_owned' || fail "the first portal did not end"

# Portals of our own: one that answers after 2 seconds (the program does not wait for it, and
# takes no late answer), one that answers and signals values of the wrong kinds.
fake_portal() { # mode
  mkfifo "$E2E_TMP/fake-ready"
  /usr/bin/python3 "$here/fake_portal.py" "$1" >"$E2E_TMP/fake-ready" 2>"$E2E_TMP/fake.log" &
  fake=$!
  E2E_PIDS+=("$fake")
  read -r -t 20 ready <"$E2E_TMP/fake-ready" || fail "the $1 portal did not start: $(cat "$E2E_TMP/fake.log")"
  rm "$E2E_TMP/fake-ready"
}
end_fake_portal() {
  kill "$fake"
  wait "$fake" 2>/dev/null || true
  e2e_forget_pid "$fake"
  e2e_poll 20 eval '! portal_owned' || fail "the portal of our own did not end"
}
fake_portal slow
start
expect_today slow "with a portal that answers late"
answered() { grep -q '^answered color-scheme$' "$E2E_TMP/fake.log"; }
e2e_poll 20 answered || fail "the late portal did not answer: $(cat "$E2E_TMP/fake.log")"
expect_today slow-after "once the late answer has come"
stop
end_fake_portal
fake_portal hostile
start
expect_today hostile "with a portal whose values are of the wrong kinds"
gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop   -m org.freedesktop.portal.Settings.Provoke >/dev/null || fail "the hostile portal did not signal"
e2e_app_alive || fail "the program ended on the hostile signals"
expect_today hostile-after "after the hostile signals"
stop
end_fake_portal

# The portal with GNOME's settings (the bus's own environment names GNOME).
portal_start
start_answered
expect_today defaults "with the portal's defaults"
e2e_screenshot portal-defaults

# Dark while it runs, and back.
portal_set color-scheme prefer-dark "uint32 1"
e2e_poll 20 eval 'measure && dark_face' || fail "the running window did not turn dark"
expect_dark "changed while running"
e2e_screenshot portal-dark-live
portal_set color-scheme default "uint32 0"
e2e_poll 20 eval 'measure && ! dark_face' || fail "the running window did not turn light again"
expect_today light-again "back to no preference"

# Text scaling while it runs: the window as a start with 1.5 makes it, then today's again.
text_size_is() { # size...
  local size now
  now=$(client_size)
  for size; do [ "$now" = "$size" ] && return 0; done
  return 1
}
portal_set text-scaling-factor 1.5 1.5
e2e_poll 20 text_size_is "624 399" "657 420" ||
  fail "text scaling 1.5 while running: client area $(client_size)"
e2e_screenshot portal-text-1.5-live
portal_set text-scaling-factor 1.0 1.0
e2e_poll 20 text_size_is "427 273" || fail "text scaling back to 1: client area $(client_size)"
expect_today text-back "text scaling back to 1 while running"
stop

# Dark from the start.
portal_set color-scheme prefer-dark "uint32 1"
start_answered
expect_dark "at start"
e2e_screenshot portal-dark
stop
portal_set color-scheme default "uint32 0"

# Text scaling 1.5: text height 19 or 20, the window grown by it (427 x 273 becomes 624 x 399
# or 657 x 420), all at once.
portal_set text-scaling-factor 1.5 1.5
start_answered
grep -q 'text scaling applied to the windows: 1.5$' "$E2E_TMP/app.log" ||
  fail "text scaling 1.5 not applied: $(grep 'text scaling' "$E2E_TMP/app.log")"
case "$(client_size)" in "624 399" | "657 420") ;;
  *) fail "text scaling 1.5: client area $(client_size)" ;; esac
e2e_screenshot portal-text-1.5
stop
# Where Xft.dpi already carries it (GNOME on X11 writes 96 x 1.5), not again: Qt draws the
# stored size 1.5 times over, 640 or 641 x 409 or 410, instead of 985 x 630.
printf 'Xft.dpi: 144\n' | xrdb -merge
start_answered
grep -q 'text scaling applied to the windows: 1$' "$E2E_TMP/app.log" ||
  fail "with Xft.dpi 144: $(grep 'text scaling' "$E2E_TMP/app.log")"
read -r width height < <(client_size)
[ "$width" -ge 638 ] && [ "$width" -le 643 ] && [ "$height" -ge 407 ] && [ "$height" -le 412 ] ||
  fail "text scaling 1.5 with Xft.dpi 144: client area $width x $height"
e2e_screenshot portal-text-1.5-xft
stop
# Nor when the factor comes while the program runs, Xft.dpi carrying it: the window keeps the
# size Qt gives it at that density alone.
portal_set text-scaling-factor 1.0 1.0
start_answered
dense=$(client_size)
portal_set text-scaling-factor 1.5 1.5
applied_once_more() { [ "$(grep -c 'text scaling applied to the windows: 1$' "$E2E_TMP/app.log")" -ge 2 ]; }
e2e_poll 20 applied_once_more || fail "the change with Xft.dpi 144: $(grep 'text scaling' "$E2E_TMP/app.log")"
[ "$(client_size)" = "$dense" ] || fail "text scaling 1.5 live with Xft.dpi 144: $(client_size), not $dense"
stop
echo "PASS: the portal's colour scheme and text scaling are followed, once"
