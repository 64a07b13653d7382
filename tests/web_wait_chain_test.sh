#!/usr/bin/env bash
# The wait chains' check itself (web_wait_chain.sh): on a copy of the tree's sources it passes
# the chains as they are, and fails on a function, a class or a namespace of either list that
# the sources do not define.
set -euo pipefail
check=${1:?usage: web_wait_chain_test.sh WEB_WAIT_CHAIN_SH SOURCE_DIR}
root=${2:?usage: web_wait_chain_test.sh WEB_WAIT_CHAIN_SH SOURCE_DIR}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools"
cp -r "$root/src" "$tree/src"
cp -r "$root/tools/pilot-web" "$tree/tools/pilot-web"
lists=$tree/tools/pilot-web/CMakeLists.txt
cp "$lists" "$tree/lists"
bash "$check" "$tree" >/dev/null 2>&1 || { echo "the tree's wait chains failed"; exit 1; }
for fault in 's/pilot::do_accept\*/pilot::do_acept*/' 's/\*page_debug_session::\*/*page_debug_sesion::*/' \
  's/pilot::debug::debugger::line_run\*/pilot::debugg::debugger::line_run*/'; do
  sed "$fault" "$tree/lists" >"$lists"
  if cmp -s "$tree/lists" "$lists"; then echo "the fault $fault changed nothing"; exit 1; fi
  if bash "$check" "$tree" >/dev/null 2>&1; then echo "not caught: $fault"; exit 1; fi
done
echo "web_wait_chain.sh: every fault caught"
