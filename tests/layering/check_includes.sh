#!/usr/bin/env bash
# Reads every #include "…" of the program's folders and fails on one that points down the
# layer order (platform/layers.txt), or that names no folder from the source root, so that it
# would be found by searching include folders.
#   check_includes.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: check_includes.sh SOURCE_ROOT}
layers=()
while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    layers+=("$line")
done <"$root/platform/layers.txt"

# The index of the layer a path belongs to (the longest matching folder), or -1.
layer_of() {
    local path=$1 best=-1 best_len=0 i
    for i in "${!layers[@]}"; do
        local l=${layers[$i]}
        if [[ $path == "$l"/* && ${#l} -gt $best_len ]]; then
            best=$i
            best_len=${#l}
        fi
    done
    echo "$best"
}

faults=0
checked=0
for layer in "${layers[@]}"; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r -d '' file; do
        rel=${file#"$root"/}
        own=$(layer_of "$rel")
        lineno=0
        while IFS= read -r text; do
            lineno=$((lineno + 1))
            [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
            target=${BASH_REMATCH[1]}
            checked=$((checked + 1))
            [[ $target == *.moc ]] && continue
            if [ ! -f "$root/$target" ]; then
                echo "$rel:$lineno: \"$target\" is not a path from the source root"
                faults=$((faults + 1))
                continue
            fi
            theirs=$(layer_of "$target")
            if [ "$theirs" -lt 0 ]; then
                echo "$rel:$lineno: \"$target\" is outside the program's layers"
                faults=$((faults + 1))
            elif [ "$theirs" -gt "$own" ]; then
                echo "$rel:$lineno: ${layers[$own]} must not include ${layers[$theirs]} (\"$target\")"
                faults=$((faults + 1))
            fi
        done <"$file"
    done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
if [ "$checked" -eq 0 ]; then
    echo "no include was read under $root: wrong source root?"
    exit 1
fi
echo "$checked includes read, $faults pointing the wrong way"
[ "$faults" -eq 0 ]
