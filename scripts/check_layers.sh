#!/usr/bin/env bash
# Keeps the folders of src/ in layers that point one way:
#   bot -> game -> screens -> rules -> library, sound -> platform, files
# Fails, naming each offending include, when the folders include each other in a cycle, or when
# platform/ or library/ includes a folder above it. Subfolders of platform/ count as platform.
# Also fails when anything outside src/files/ (in src/ or tools/) opens a file by itself: every
# file the programs touch goes through that one door.
# Usage: scripts/check_layers.sh [source directory, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

# Each folder's height: a folder may include only folders at its height or below.
declare -A height=([files]=0 [platform]=0 [library]=1 [sound]=1 [launch]=1 [rules]=2 [screens]=3 [game]=4 [bot]=5)
# The folders whose upward includes are refused outright.
checked_upward="files platform library"

folders=$(find "$src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
for folder in $folders; do
  if [[ -z ${height[$folder]+set} ]]; then
    echo "check_layers: $src/$folder has no place in the layers; add it to scripts/check_layers.sh" >&2
    exit 1
  fi
done

# One line per include between two folders: source-folder target-folder file:line "include".
edges=$(
  grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' \
    "$src" |
    awk -v src="$src" -v folders="$folders" '
      BEGIN { n = split(folders, list, "\n"); for (i = 1; i <= n; ++i) known[list[i]] = 1 }
      {
        file = $0; sub(/:[0-9]+:.*/, "", file)
        rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
        rel = substr(file, length(src) + 2)
        if (index(rel, "/") == 0) next          # the entry points at the top of src/
        from = rel; sub(/\/.*/, "", from)
        match($0, /"[^"]+"/); target = substr($0, RSTART + 1, RLENGTH - 2)
        if (index(target, "/") == 0) next
        to = target; sub(/\/.*/, "", to)
        if (!(to in known) || to == from) next
        printf "%s %s %s:%s \"%s\"\n", from, to, file, line, target
      }'
)

failures=0
report() {
  echo "check_layers: $1" >&2
  failures=$((failures + 1))
}

# Includes from platform/ or library/ into a higher folder.
while read -r from to where target; do
  [[ -z $from ]] && continue
  for low in $checked_upward; do
    if [[ $from == "$low" ]] && ((height[$to] > height[$from])); then
      report "$where includes $target: $from/ may not include the higher $to/"
    fi
  done
done <<<"$edges"

# Cycles between folders: an include from A to B where B already reaches A. Every cycle has at
# least one include that does not point down; those are the ones named.
heights=$(for folder in "${!height[@]}"; do echo "$folder ${height[$folder]}"; done)
cycle_edges=$(
  awk -v heights="$heights" '
    BEGIN { n = split(heights, list, "\n"); for (i = 1; i <= n; ++i) { split(list[i], f, " "); h[f[1]] = f[2] } }
    NF { from[NR] = $1; to[NR] = $2; line[NR] = $0; node[$1] = 1; node[$2] = 1; reach[$1, $2] = 1 }
    END {
      for (k in node) for (i in node) if ((i, k) in reach) for (j in node) {
        if ((k, j) in reach) reach[i, j] = 1
      }
      for (e in from) if ((to[e], from[e]) in reach && h[to[e]] >= h[from[e]]) print line[e]
    }' <<<"$edges" | sort
)
while read -r from to where target; do
  [[ -z $from ]] && continue
  report "$where includes $target: a cycle, as $to/ already leads back to $from/"
done <<<"$cycle_edges"

# The one door: stdio and stream opens of files only in src/files/.
doors=$(grep -rnE --include='*.cpp' --include='*.h' '\b(fopen|fdopen|[io]?fstream|EGifOpenFileName)\b' \
  "$src" tools 2>/dev/null | grep -v "^$src/files/" || true)
while IFS= read -r where; do
  [[ -z $where ]] && continue
  report "${where%%:*}:$(cut -d: -f2 <<<"$where") opens a file itself: files go through $src/files/"
done <<<"$doors"

if ((failures > 0)); then
  echo "check_layers: $failures offending include(s) or file opens" >&2
  exit 1
fi
count=$(grep -c . <<<"$edges" || true)
echo "check_layers: $count includes between $(wc -w <<<"$folders") folders of $src/, all pointing down"
