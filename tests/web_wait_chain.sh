#!/usr/bin/env bash
# The browser module's Asyncify lists (PILOT_WEB_WAIT_CHAIN, and PILOT_WEB_DEBUG_WAIT_CHAIN for
# a debugged run, in tools/pilot-web/CMakeLists.txt) held to the sources: every name in it is a function, a class or a namespace that the library
# or the module defines. The list is read only by the browser's build, where a name renamed
# away leaves the wait for an answer uninstrumented and breaks every run in the page; this
# check fails at once in the native suite instead.
# Usage: web_wait_chain.sh SOURCE_DIR
set -euo pipefail
root=${1:?usage: web_wait_chain.sh SOURCE_DIR}
cmake_file=$root/tools/pilot-web/CMakeLists.txt
# The names between "set(PILOT_WEB_WAIT_CHAIN" (or _DEBUG_WAIT_CHAIN) and the ")" that ends it.
chain=$(sed -n '/set(PILOT_WEB_\(DEBUG_\)\{0,1\}WAIT_CHAIN/,/)/p' "$cmake_file" |
        sed 's/set(PILOT_WEB_[A-Z_]*WAIT_CHAIN//; s/)//' | tr -s ' \n' '\n' | sed '/^$/d')
if [[ -z $chain ]]; then
  echo "no PILOT_WEB_WAIT_CHAIN in $cmake_file" >&2
  exit 1
fi
mapfile -t sources < <(find "$root/src" "$root/tools/pilot-web" -name '*.h' -o -name '*.cpp' |
                       grep -v '_test\.cpp$')
status=0
count=0
for pattern in $chain; do
  count=$((count + 1))
  # Each part of a name such as pilot::line_cache::run_line* or *answer_bytes::*: the last
  # is a function unless the pattern ends in "::*" (then it is a class); the ones before it are
  # namespaces or classes.
  parts=$(sed 's/\*//g; s/::/ /g' <<<"$pattern")
  last=$(awk '{print $NF}' <<<"$parts")
  for part in $parts; do
    if [[ $part == "$last" && $pattern != *'::*' ]]; then
      defined="\\b$part\\s*(<[^>]*>)?\\("  # a function, a template's too
    else
      defined="\\b(namespace|class|struct)\\s+([a-z_]+::)*$part\\b"
    fi
    if ! grep -Eq "$defined" "${sources[@]}"; then
      echo "  $pattern: no source defines '$part' (tools/pilot-web/CMakeLists.txt)" >&2
      status=1
    fi
  done
done
((status == 0)) && echo "web_wait_chain.sh: the $count names of the Asyncify list are in the sources"
exit $status
