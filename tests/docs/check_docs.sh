#!/usr/bin/env bash
# Every path and name that a page of documentation puts in backticks exists in the tree:
#   check_docs.sh ROOT PAGE...
# Outside fenced blocks, each `span` is read as
#   - a path (holds a "/", or a word of a command starting with a top folder or "./"): a file
#     or folder under ROOT; absolute paths, ~/ and URLs are the system's and are left alone;
#   - a file name (ends in a source or data suffix): a file of that name somewhere under ROOT;
#   - a name (an identifier, A::b or a.b, with or without "()"): every part a whole word in
#     a source file under ROOT (documentation pages and build trees do not count);
#   - a setting (NAME=value, NAME=): that text in a source file under ROOT.
# Anything else (keys, quoted strings, options) is prose. Prints each missing one and fails.
set -uo pipefail
root=$1
shift
failures=0

in_sources() { # grep options..., pattern
  grep -rqs --exclude-dir=.git --exclude-dir='build*' --exclude='*.md' "$@" "$root"
}

missing() {
  echo "$page: \`$span\`: $1"
  failures=$((failures + 1))
}

check_path() {
  local path=${1#./}
  path=${path%/}
  [ -e "$root/$path" ] || missing "no $path under the source root"
}

top_folders=$(cd "$root" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' \
  -printf '%f\n')

for page in "$@"; do
  [ -f "$root/$page" ] || { echo "$page: not found"; failures=$((failures + 1)); continue; }
  # Inline code spans outside fenced blocks, one a line.
  while IFS= read -r span; do
    case $span in
      *[[:space:]]*)
        for word in $span; do
          for top in $top_folders; do
            case $word in "$top"/* | ./"$top"/*) check_path "$word" ;; esac
          done
        done
        ;;
      /* | '~'* | *://* | \<* | \"* | \'* | -*) ;;
      *=*)
        in_sources -F -- "$span" || missing "no source file holds this setting"
        ;;
      */*)
        check_path "$span"
        ;;
      *.cpp | *.h | *.sh | *.py | *.cmake | *.txt | *.json | *.desktop | *.xml | *.png | *.qrc)
        [ -n "$(find "$root" -path "$root/build*" -prune -o -name "$span" -print -quit)" ] ||
          missing "no file of that name"
        ;;
      *)
        if [[ $span =~ ^[A-Za-z_][A-Za-z0-9_]*((::|\.)[A-Za-z_~][A-Za-z0-9_]*)*(\(\))?$ ]]; then
          name=${span%()}
          for part in ${name//::/ }; do
            for piece in ${part//./ }; do
              in_sources -w -- "${piece#\~}" || missing "no source file names $piece"
            done
          done
        fi
        ;;
    esac
  done < <(awk '/^[[:space:]]*```/ { fenced = !fenced; next } !fenced' "$root/$page" |
             grep -o '`[^`]*`' | sed 's/^`//; s/`$//')
done

if [ "$failures" -ne 0 ]; then
  echo "$failures paths or names in the documentation are not in the tree"
  exit 1
fi
echo "every path and name in $* is in the tree"
