#!/usr/bin/env bash
# Every shipped translation is in step with the sources and finished: lupdate run over the
# sources changes none of the .ts files, and no entry is unfinished, empty or left over.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
"$root/app/translations/update.sh" "$tmp"
for ts in "$root"/app/translations/datora_*.ts; do
  name=$(basename "$ts")
  if ! cmp -s "$ts" "$tmp/$name"; then
    echo "FAIL: $name is out of step with the sources (run app/translations/update.sh):"
    diff -u "$ts" "$tmp/$name" | head -40 || true
    status=1
  fi
  if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' "$ts"; then
    echo "FAIL: $name has entries that are not translated (above)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "PASS: $(ls "$root"/app/translations/datora_*.ts | wc -l) translations in step and finished"
exit $status
