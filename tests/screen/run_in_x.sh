#!/usr/bin/env bash
# Runs the screen check in a private Xvfb with a window manager, in one variant:
#   dpiN             QT_FONT_DPI=N with Qt's high-DPI scaling on (its default)
#   dpiN_unscaled    N dpi with Qt's scaling off: the layout is scaled at load
#   scale2           Qt's device pixel ratio 2 (QT_SCALE_FACTOR=2)
#   dark             a dark palette at 96 dpi
set -euo pipefail
here=$(dirname "$0")
. "$here/../e2e/lib.sh"
binary=$1
variant=$2
e2e_start_x
export DATORA_SCREEN_VARIANT=$variant
unset QT_FONT_DPI QT_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
case "$variant" in
  dpi*_unscaled) n=${variant#dpi} && export QT_FONT_DPI=${n%_unscaled} QT_ENABLE_HIGHDPI_SCALING=0 ;;
  dpi*) export QT_FONT_DPI=${variant#dpi} ;;
  scale2) export QT_SCALE_FACTOR=2 ;;
  dark) ;;
  *) fail "unknown variant $variant" ;;
esac
"$binary"
