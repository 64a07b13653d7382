#!/usr/bin/env bash
# Fuzzes for a bounded time; fails on any finding (crash, sanitizer report, leak, timeout,
# out-of-memory) and on a run of the fuzzer that fails. The seconds are shared by the targets
# run: half for fuzz_pilot (the interpreter and the checker, the larger part), the rest in
# equal shares for fuzz_scenarios (pilot-test's scenario files), fuzz_lsp (the language
# server's message reader) and fuzz_dap (the debug adapter's), when they were built.
#
#   fuzz/run.sh SECONDS [BUILD_DIR]      BUILD_DIR as for fuzz/build.sh (default build-fuzz)
#
# Environment: FUZZ_JOBS=N fuzzes with N processes (libFuzzer's fork mode; default 1);
# FUZZ_ARGS adds libFuzzer options; FUZZ_TARGETS="fuzz_pilot" runs only the targets named.
# Each target's corpus grows in BUILD_DIR/corpus (fuzz_pilot), BUILD_DIR/corpus-scenarios or
# BUILD_DIR/corpus-lsp across runs; the seeds in fuzz/seeds, fuzz/scenario_seeds and
# fuzz/lsp_seeds are only read; findings are written to BUILD_DIR/findings, each named after
# its target, and the full logs to BUILD_DIR/fuzz.log, fuzz-scenarios.log and fuzz-lsp.log.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-1}
default_targets="fuzz_pilot fuzz_scenarios"
[ -x "$out/fuzz_lsp" ] && default_targets+=" fuzz_lsp"
[ -x "$out/fuzz_dap" ] && default_targets+=" fuzz_dap"
targets=${FUZZ_TARGETS:-$default_targets}
findings=$out/findings
mkdir -p "$findings"

# run_target NAME SECONDS DICTIONARY SEEDS CORPUS LOG MAX_LEN
run_target() {
  local name=$1 time=$2 dict=$3 seeds=$4 corpus=$5 log=$6 max_len=$7
  local target=$out/$name
  [ -x "$target" ] || { echo "fuzz/run.sh: no $target; run fuzz/build.sh first" >&2; return 2; }
  mkdir -p "$corpus"
  local started=$out/.run-started-$name
  touch "$started"
  # A run of a program is cut short by the harness after a fixed number of lines, so any
  # input that takes long is a finding; -timeout only has to allow for the sanitizers'
  # slowness.
  local args=(-dict="$dict" -max_total_time="$time" -timeout=60 -max_len="$max_len"
              -rss_limit_mb=2048 -artifact_prefix="$findings/$name-" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    args+=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  local status=0
  # shellcheck disable=SC2086 # FUZZ_ARGS is a list of options
  "$target" "${args[@]}" ${FUZZ_ARGS:-} "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  local new_findings
  new_findings=$(find "$findings" -type f -newer "$started" -name "$name-*" \
                 \( -name '*crash-*' -o -name '*leak-*' -o -name '*timeout-*' -o -name '*oom-*' \) |
                 sort)
  echo "fuzz/run.sh: $name, ${time}s, $jobs job(s), libFuzzer status $status"
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ] || [ -n "$new_findings" ]; then
    echo "fuzz/run.sh: $name FAILED; the end of $log:"
    tail -60 "$log"
    [ -n "$new_findings" ] && printf '%s\n' "$new_findings" | sed 's/^/finding: /'
    return 1
  fi
}

# Half the seconds for fuzz_pilot when others run beside it; the rest in equal shares.
read -r -a chosen <<<"$targets"
others=0
for name in "${chosen[@]}"; do [ "$name" = fuzz_pilot ] || others=$((others + 1)); done
pilot_seconds=$seconds
other_seconds=$seconds
if [ "$others" -gt 0 ]; then
  if [[ " $targets " == *" fuzz_pilot "* ]]; then pilot_seconds=$((seconds / 2)); else pilot_seconds=0; fi
  other_seconds=$(((seconds - pilot_seconds) / others))
fi
failed=0
for name in $targets; do
  case $name in
    fuzz_pilot)
      run_target fuzz_pilot "$pilot_seconds" "$root/fuzz/pilot.dict" "$root/fuzz/seeds" \
        "$out/corpus" "$out/fuzz.log" 8192 || failed=1 ;;
    fuzz_scenarios)
      run_target fuzz_scenarios "$other_seconds" "$root/fuzz/scenarios.dict" \
        "$root/fuzz/scenario_seeds" "$out/corpus-scenarios" "$out/fuzz-scenarios.log" 16384 ||
        failed=1 ;;
    fuzz_lsp)
      run_target fuzz_lsp "$other_seconds" "$root/fuzz/lsp.dict" "$root/fuzz/lsp_seeds" \
        "$out/corpus-lsp" "$out/fuzz-lsp.log" 8192 || failed=1 ;;
    fuzz_dap)
      run_target fuzz_dap "$other_seconds" "$root/fuzz/dap.dict" "$root/fuzz/dap_seeds" \
        "$out/corpus-dap" "$out/fuzz-dap.log" 8192 || failed=1 ;;
    *) echo "fuzz/run.sh: no target $name" >&2; exit 2 ;;
  esac
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz/run.sh: no findings"
