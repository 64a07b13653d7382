#!/usr/bin/env bash
# The includes of the library checked against its links: a folder includes headers only of its
# own part and of the parts that part links. src/CMakeLists.txt writes that graph, a line per
# folder: the folder, then every folder it may include, or "-" for a part the build leaves out.
# The build enforces the same through each part's include root; this check lists what each
# folder includes, names a fault plainly, and holds the rules a link cannot say: instr and flow,
# one part, do not include each other; no include climbs out of its folder with "../"; no
# modules include each other, directly or through others; every folder of sources belongs to a
# part. A module's tests (*_test.cpp) are left out: the test
# programs link every part, and a test may run the interpreter beside the checker.
# Usage: layers.sh PART_FOLDERS_FILE
set -euo pipefail
graph=$(realpath "${1:?usage: layers.sh PART_FOLDERS_FILE}")
cd "$(dirname "$0")"
# Folders of one part that stay apart.
apart() { [[ "$1 $2" == "instr flow" || "$1 $2" == "flow instr" ]]; }
status=0
while read -r folder allowed; do
  [[ $allowed == - ]] && continue  # a part this build leaves out
  sources=()
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file && $file != *_test.cpp ]] && sources+=("$file")
  done
  ((${#sources[@]} > 0)) || continue
  used=$(grep -ho '#include "[a-z_]*/' "${sources[@]}" |
         sed 's/#include "//; s|/||' | sort -u | grep -vx "$folder" | tr '\n' ' ' || true)
  echo "$folder -> ${used:-(nothing)}"
  for other in $used; do
    if [[ " $allowed " != *" $other "* ]]; then
      echo "  $folder includes $other, which its part does not link" >&2
      status=1
    elif apart "$folder" "$other"; then
      echo "  $folder includes $other: the two stay apart" >&2
      status=1
    fi
  done
  if grep -ln '#include "\.\./' "${sources[@]}"; then
    echo "  an include in $folder climbs out of it with ../" >&2
    status=1
  fi
done <"$graph"
# No modules include each other, through any number of others: a module is a header and its
# source (src/check/survey.h and .cpp), and tsort finds any loop among their includes.
edges=$(for file in */*.h */*.cpp; do
  module=${file%.*}
  [[ $module == *_test ]] && continue
  grep -ho '#include "[a-z_]*/[a-z_0-9]*\.h"' "$file" | sed 's/#include "//; s/\.h"$//' |
    while read -r included; do
      [[ $included != "$module" ]] && echo "$module $included"
    done
done | sort -u)
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [[ -n $loops ]]; then
  echo "  modules that include each other:" >&2
  grep -v 'input contains a loop' <<<"$loops" | sed 's/^tsort: /    /' >&2
  status=1
fi
# A folder of sources that no part claims would go unchecked.
for folder in */; do
  folder=${folder%/}
  if compgen -G "$folder/*.cpp" >/dev/null && ! grep -q "^$folder " "$graph"; then
    echo "  $folder is in no part's include root (pilot_part_headers in src/CMakeLists.txt)" >&2
    status=1
  fi
done
exit $status
