#!/usr/bin/env bash
# Every test of the suite has a name a reader can use with ctest -R: no parameter's bytes
# dumped into it (gtest prints "# GetParam() = ..." after a parameterised test, which CMake
# keeps in the name when the test names its parameter itself), no blank, one short line.
# Usage: test_names.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1
build=$2
# Longer than this, a name no longer fits one line of a terminal beside ctest's columns.
max_length=120

listing=$("$ctest" --test-dir "$build" -N)
count=0
bad=0
while IFS= read -r name; do
  count=$((count + 1))
  if [[ $name == *[[:space:]#]* || ${#name} -gt $max_length ]]; then
    echo "unreadable test name (${#name} characters): ${name:0:200}" >&2
    bad=$((bad + 1))
  fi
done < <(sed -n 's/^ *Test *#[0-9]*: //p' <<<"$listing")
[ "$count" -gt 0 ] || { echo "test names: ctest lists no tests" >&2; exit 1; }
[ "$bad" -eq 0 ] || { echo "test names: $bad of $count names are unreadable" >&2; exit 1; }
echo "test names: $count tests, every name readable"
