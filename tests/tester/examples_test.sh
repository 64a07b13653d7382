#!/usr/bin/env bash
# Runs the scenario files of every lesson in examples/ through the built pilot-test, with
# coverage: every scenario must pass and every lesson must have all its lines run.
# Usage: examples_test.sh PILOT_TEST EXAMPLES_DIR
set -euo pipefail
pilot_test=$1
examples=$2
cd "$examples"

fail() {
  echo "examples test: $*" >&2
  exit 1
}

files=()
for lesson in *.pil; do
  [ -f "${lesson%.pil}.scenarios" ] || fail "$lesson has no scenario file ${lesson%.pil}.scenarios"
  files+=("${lesson%.pil}.scenarios")
done

status=0
report=$("$pilot_test" --coverage "${files[@]}") || status=$?
echo "$report"
[ "$status" -eq 0 ] || fail "pilot-test exited with status $status"
lessons=$(grep -c '^coverage of ' <<<"$report" || true)
[ "$lessons" -eq "${#files[@]}" ] || fail "coverage lists $lessons lessons, not ${#files[@]}"
while read -r _ _ run _ total _; do
  [ "$run" = "$total" ] || fail "a lesson has lines no scenario runs (lines run: $run of $total)"
done < <(grep '^lines run: ' <<<"$report")
echo "examples test: ${#files[@]} lessons, every line run"
