#!/usr/bin/env bash
# Runs a QtTest binary in a private Xvfb with a window manager, at 144 dots per inch:
# "scaled" with Qt's high-DPI scaling on (its default), "unscaled" with it off.
set -euo pipefail
here=$(dirname "$0")
. "$here/../e2e/lib.sh"
binary=$1
variant=$2
e2e_start_x
export QT_FONT_DPI=144
export DATORA_SCREEN_VARIANT=$variant
if [ "$variant" = unscaled ]; then
  export QT_ENABLE_HIGHDPI_SCALING=0
fi
"$binary"
