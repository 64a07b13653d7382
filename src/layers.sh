#!/usr/bin/env bash
# Lists which folders of the library each folder includes, and fails when an include points
# up the layers (docs/architecture.md). The build's targets already stop a call that points
# up (src/CMakeLists.txt: every part is linked whole with only what it may use); this is for
# what a link cannot see: a header's inline code and types. The layers, lowest first:
layers=(base io state lang instr flow run tester check debug page lsp)
# instr and flow are one layer (the instructions); neither includes the other. tester and
# check are one layer too: the tester runs lessons, the checker reads them with base alone
# (only its tests run the interpreter beside it). page makes learner pages of lessons it
# has checked; lsp, the language server, reads lessons through the checker. page and lsp are
# one layer: neither includes the other. debug, the debugger over a run, is beside tester
# and check.
set -euo pipefail
cd "$(dirname "$0")"
rank() {
  case $1 in
    base) echo 0 ;; io) echo 1 ;; state) echo 2 ;; lang) echo 3 ;;
    instr | flow) echo 4 ;; run) echo 5 ;; tester | check | debug) echo 6 ;; page | lsp) echo 7 ;;
    *) echo 99 ;;
  esac
}
status=0
for folder in "${layers[@]}"; do
  used=$(grep -ho '#include "[a-z_]*/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
         sed 's/#include "//; s|/||' | sort -u | grep -vx "$folder" | tr '\n' ' ' || true)
  echo "$folder -> ${used:-(nothing)}"
  for other in $used; do
    if [ "$(rank "$other")" -ge "$(rank "$folder")" ]; then
      echo "  upward or sideways include: $folder includes $other" >&2
      status=1
    fi
  done
done
exit $status
