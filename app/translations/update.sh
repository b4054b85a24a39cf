#!/usr/bin/env bash
# Brings the .ts files in step with the sources' marked texts: new texts come in unfinished,
# texts gone from the sources are dropped. Run it after changing a marked text, then
# translate what is unfinished (Qt Linguist, or by hand).
#   app/translations/update.sh [FOLDER]   updates copies in FOLDER instead of the tree's files
# LUPDATE names the tool when it is not in Qt's folder or on PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  if [ -x /usr/lib/qt6/bin/lupdate ]; then lupdate=/usr/lib/qt6/bin/lupdate; else lupdate=lupdate; fi
fi
out=${1:-$here}
cd "$root"
for ts in "$here"/datora_*.ts; do
  name=$(basename "$ts")
  language=${name#datora_}
  language=${language%.ts}
  [ "$out" = "$here" ] || cp "$ts" "$out/$name"
  # Each entry names the source lines that use it, for translators who want to see them.
  "$lupdate" -silent -locations absolute -no-obsolete -source-language en \
    -target-language "$language" app -ts "$out/$name"
done
