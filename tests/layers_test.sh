#!/usr/bin/env bash
# The include check itself: on a small tree it passes includes its graph allows and fails on
# one the graph does not, on one between instr and flow, on one that climbs out with "../", on
# modules that include each other through a third, and on a folder in no part.
set -euo pipefail
check=${1:?usage: layers_test.sh LAYERS_SH}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{base,check,lang,instr,flow}
cp "$check" "$tree/layers.sh"
printf 'base base\ncheck check base\nlang lang base\ninstr instr flow lang base\nflow instr flow lang base\n' >"$tree/graph"
echo '#include "base/a.h"' >"$tree/check/c.cpp"
echo '#include "lang/l.h"' >"$tree/check/c_test.cpp"  # a test may include anything
bash "$tree/layers.sh" "$tree/graph" >/dev/null || { echo "an allowed tree failed"; exit 1; }
fails() {
  if bash "$tree/layers.sh" "$tree/graph" >/dev/null 2>&1; then echo "not caught: $1"; exit 1; fi
}
echo '#include "lang/l.h"' >"$tree/check/d.cpp"
fails "check including lang"
rm "$tree/check/d.cpp"
echo '#include "flow/f.h"' >"$tree/instr/i.h"
fails "instr including flow"
rm "$tree/instr/i.h"
echo '#include "../lang/l.h"' >"$tree/check/e.cpp"
fails "an include through ../"
rm "$tree/check/e.cpp"
echo '#include "check/b.h"' >"$tree/check/a.h"
echo '#include "check/c.h"' >"$tree/check/b.cpp"
echo '#include "check/a.h"' >"$tree/check/c.h"
fails "a loop of three modules"
rm "$tree/check/"[abc].*
mkdir "$tree/extra" && echo 'int x;' >"$tree/extra/x.cpp"
fails "a folder in no part"
echo "layers.sh: every fault caught"
