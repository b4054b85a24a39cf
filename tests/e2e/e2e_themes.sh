#!/usr/bin/env bash
# The main window under the themes of ordinary desktops, measured from screenshots: the
# hint's fixed red reads at 3:1 or more against the theme's face (exactly #ff0000 in the light
# default), the grid's fixed lines at 1.5:1 against the cells beside them. Themes: Qt's default
# light palette, qt6ct's stock "dusk" and "darker" schemes (private XDG_CONFIG_HOME), GTK's
# Adwaita dark through the gtk3 platform theme, the Adwaita-Dark style. And with -reverse,
# under which the window is mirrored, the hint reads as without it.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
app=$1

# The plugins that load the themes, wherever the architecture puts Qt's plugins.
plugin() { find /usr/lib -path "*/qt6/plugins/$1" -print -quit 2>/dev/null || true; }
[ -n "$(plugin platformthemes/libqt6ct.so)" ] || e2e_skip "qt6ct's platform theme is not installed (package qt6ct)"
[ -n "$(plugin platformthemes/libqgtk3.so)" ] ||
  e2e_skip "GTK's platform theme is not installed (package qt6-gtk-platformtheme)"
[ -n "$(plugin styles/adwaita.so)" ] || e2e_skip "the Adwaita styles are not installed (package adwaita-qt6)"
schemes=/usr/share/qt6ct/colors
[ -r "$schemes/dusk.conf" ] && [ -r "$schemes/darker.conf" ] || e2e_skip "qt6ct's colour schemes are missing"

e2e_start_x
# Settings of our own: no theme of the machine's user reaches the program.
export XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME

qt6ct_scheme() {
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n' \
    "$schemes/$1.conf" >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
}

# The measurements of the picture on the screen now, once the window is painted: its banner
# shows its own green and the hint has text.
measure() {
  local x y
  read -r x y < <(e2e_client_origin "$E2E_MAIN")
  import -window root -depth 8 "$E2E_TMP/screen.ppm" 2>/dev/null || return 1
  python3 "$here/theme_contrast.py" "$E2E_TMP/screen.ppm" "$x" "$y" 2 ${mirrored:+mirrored} \
    >"$E2E_TMP/figures" || return 1
  grep -q '^banner #bce2ad$' "$E2E_TMP/figures" &&
    awk '$1 == "hint" {exit !($3 != $4)}' "$E2E_TMP/figures"
}

# row NAME [ENV...] [-- ARGS...]: runs the program so, checks the figures, keeps a screenshot.
row() {
  local name=$1 env=() args=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift && args=("$@")
  e2e_start_app env "${env[@]}" "$app" "${args[@]}"
  E2E_MAIN=$(e2e_wait_window)
  e2e_wait_title "$E2E_MAIN" "Orlen's Datora"
  e2e_poll 20 measure || fail "$name: the window was not painted"
  e2e_screenshot "themes-$name"
  sed "s/^/$name: /" "$E2E_TMP/figures"
  local hint header day
  hint=$(awk '$1 == "hint" {print $2}' "$E2E_TMP/figures")
  header=$(awk '$1 == "header_line" {print $2}' "$E2E_TMP/figures")
  day=$(awk '$1 == "day_line" {print $2}' "$E2E_TMP/figures")
  awk -v r="$hint" 'BEGIN {exit !(r >= 3.0)}' || fail "$name: the hint reads at $hint:1"
  awk -v r="$header" 'BEGIN {exit !(r >= 1.5)}' || fail "$name: a header line reads at $header:1"
  awk -v r="$day" 'BEGIN {exit !(r >= 1.5)}' || fail "$name: a day line reads at $day:1"
  kill "$E2E_APP_PID"
  wait "$E2E_APP_PID" 2>/dev/null || true
  e2e_forget_pid "$E2E_APP_PID"
}

row light
grep -q '^hint [0-9.]* #ff0000 ' "$E2E_TMP/figures" || fail "light: the hint is not exactly #ff0000"
light_hint=$(awk '$1 == "hint_pixels" {print $2}' "$E2E_TMP/figures")
light_colours=$(grep '^hint ' "$E2E_TMP/figures")

qt6ct_scheme dusk
row qt6ct-dusk QT_QPA_PLATFORMTHEME=qt6ct
qt6ct_scheme darker
row qt6ct-darker QT_QPA_PLATFORMTHEME=qt6ct
rm -rf "$XDG_CONFIG_HOME/qt6ct"
row gtk3-adwaita-dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
row adwaita-dark-style QT_STYLE_OVERRIDE=Adwaita-Dark

# -reverse: the window is mirrored, and the hint, now at the right, reads in the light row's
# colours exactly, drawn otherwise (aligned to its right edge).
mirrored=1 row reverse -- -reverse
[ "$(grep '^hint ' "$E2E_TMP/figures")" = "$light_colours" ] ||
  fail "with -reverse the hint reads $(grep '^hint ' "$E2E_TMP/figures"), not $light_colours"
[ "$(awk '$1 == "hint_pixels" {print $2}' "$E2E_TMP/figures")" != "$light_hint" ] ||
  fail "with -reverse the hint is drawn as without it: it is not aligned to its right edge"
echo "PASS: the hint and the grid read under every theme"
