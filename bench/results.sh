#!/usr/bin/env bash
# pilot-test --results on the records of a class: 100 and 2,000 records of a lesson of 8 MB,
# against replaying the same records as scenarios (pilot-test RECORD...), which is what the
# results cost at least; with BENCH_PILOT_TEST_BEFORE, the same for that pilot-test (the
# records as they were written before they named their lesson's digest).
#
# Usage: bench/results.sh [build-dir]        (default /tmp/pilot-bench-build)
# Environment: BENCH_RUNS (timed runs of each, default 3), BENCH_PILOT_TEST_BEFORE=PATH.
# Exit status: 0 when --results of 2,000 records costs at most twice their replay, 1 when not,
# 2 when the build or a run failed.
set -u
# shellcheck source=bench/release_build.sh
source "$(dirname "$0")/release_build.sh"

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-/tmp/pilot-bench-build}
runs=${BENCH_RUNS:-3}
work=$build/bench-results
tester=$build/pilot-test
counts=(100 2000)

echo "== building pilot-test (Release) in $build"
release_build "$build" results '' pilot-test || exit 2
rm -rf "$work"
python3 "$here/results_records.py" "$work" "$tester" "${counts[@]}" || exit 2

# seconds COMMAND...: the median wall time of $runs runs of COMMAND, its output thrown away;
# the status of a run other than 0 or 1 is a failure.
seconds() {
  local i start end status
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    status=$?
    end=$(date +%s%N)
    if [ "$status" -gt 1 ]; then
      echo "bench: '${*:1:3} ...' ended with status $status" >&2
      exit 2
    fi
    echo $((end - start))
  done | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f\n", t[int((NR + 1) / 2)] / 1e9 }'
}

printf '%-8s %12s %12s %12s %8s' records replay --results --report ratio
[ -n "${BENCH_PILOT_TEST_BEFORE:-}" ] && printf ' %18s' 'before: --results'
echo
failures=0
for n in "${counts[@]}"; do
  records=("$work/$n"/*.scenarios)
  replay=$(seconds "$tester" "${records[@]}") || exit 2
  results=$(seconds "$tester" --results "${records[@]}") || exit 2
  report=$(seconds "$tester" --report "$work/report-$n.html" "${records[@]}") || exit 2
  ratio=$(awk -v a="$results" -v b="$replay" 'BEGIN { printf "%.2f", a / b }')
  printf '%-8s %11ss %11ss %11ss %8s' "$n" "$replay" "$results" "$report" "$ratio"
  if [ -n "${BENCH_PILOT_TEST_BEFORE:-}" ]; then
    old=("$work/$n-old"/*.scenarios)
    before=$(seconds "$BENCH_PILOT_TEST_BEFORE" --results "${old[@]}") || exit 2
    printf ' %17ss' "$before"
  fi
  echo
  if [ "$n" = 2000 ] && awk -v r="$ratio" 'BEGIN { exit !(r > 2) }'; then failures=1; fi
done
exit $failures
