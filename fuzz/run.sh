#!/usr/bin/env bash
# Fuzzes the interpreter for a bounded time; fails on any finding (crash, sanitizer report,
# leak, timeout, out-of-memory) and on a run of the fuzzer that fails.
#
#   fuzz/run.sh SECONDS [BUILD_DIR]      BUILD_DIR as for fuzz/build.sh (default build-fuzz)
#
# Environment: FUZZ_JOBS=N fuzzes with N processes (libFuzzer's fork mode; default 1);
# FUZZ_ARGS adds libFuzzer options. The corpus grows in BUILD_DIR/corpus across runs, the
# seeds in fuzz/seeds are only read; findings are written to BUILD_DIR/findings and the full
# log to BUILD_DIR/fuzz.log.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/build-fuzz}
target=$out/fuzz_pilot
jobs=${FUZZ_JOBS:-1}
[ -x "$target" ] || { echo "fuzz/run.sh: no $target; run fuzz/build.sh first" >&2; exit 2; }

corpus=$out/corpus
findings=$out/findings
log=$out/fuzz.log
mkdir -p "$corpus" "$findings"
started=$out/.run-started
touch "$started"

# A run of a program is cut short by the harness after a fixed number of lines, so any input
# that takes long is a finding; -timeout only has to allow for the sanitizers' slowness.
args=(-dict="$root/fuzz/pilot.dict" -max_total_time="$seconds" -timeout=60 -max_len=8192
      -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  args+=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
fi
set +e
# shellcheck disable=SC2086 # FUZZ_ARGS is a list of options
"$target" "${args[@]}" ${FUZZ_ARGS:-} "$corpus" "$root/fuzz/seeds" >"$log" 2>&1
status=$?
set -e

new_findings=$(find "$findings" -type f -newer "$started" \
               \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
echo "fuzz/run.sh: ${seconds}s, $jobs job(s), libFuzzer status $status"
grep -E '^#[0-9]+' "$log" | tail -1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ] || [ -n "$new_findings" ]; then
  echo "fuzz/run.sh: FAILED; the end of $log:"
  tail -60 "$log"
  [ -n "$new_findings" ] && printf '%s\n' "$new_findings" | sed 's/^/finding: /'
  exit 1
fi
echo "fuzz/run.sh: no findings"
