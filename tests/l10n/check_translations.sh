#!/usr/bin/env bash
# Every shipped translation is in step with the sources and finished: lupdate run over the
# sources changes none of the .ts files, and no entry is unfinished, empty or left over.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
"$root/app/translations/update.sh" "$tmp"
# The source locations are the translators' guide, not part of a translation: a moved line
# (and the copies' other folder) changes none.
without_locations() { grep -v '^ *<location ' "$1"; }
for ts in "$root"/app/translations/datora_*.ts; do
  name=$(basename "$ts")
  if ! cmp -s <(without_locations "$ts") <(without_locations "$tmp/$name"); then
    echo "FAIL: $name is out of step with the sources (run app/translations/update.sh):"
    diff -u <(without_locations "$ts") <(without_locations "$tmp/$name") | head -40 || true
    status=1
  fi
  # Every entry says where it is used.
  if [ "$(grep -c '<message' "$ts")" != "$(grep -c '<message' <(grep -B1 '^ *<location ' "$ts"))" ]; then
    echo "FAIL: $name has entries without a source location"
    status=1
  fi
  if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' "$ts"; then
    echo "FAIL: $name has entries that are not translated (above)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "PASS: $(ls "$root"/app/translations/datora_*.ts | wc -l) translations in step and finished"
exit $status
