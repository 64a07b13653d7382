#!/usr/bin/env bash
# Fuzzes for a bounded time; fails on any finding (crash, sanitizer report, leak, timeout,
# out-of-memory) and on a run of the fuzzer that fails. The time goes to the interpreter's
# target, fuzz_pilot, and, when it was built, to the language server's message reader,
# fuzz_lsp, which gets FUZZ_LSP_PERCENT of it.
#
#   fuzz/run.sh SECONDS [BUILD_DIR]      BUILD_DIR as for fuzz/build.sh (default build-fuzz)
#
# Environment: FUZZ_JOBS=N fuzzes with N processes (libFuzzer's fork mode; default 1);
# FUZZ_ARGS adds libFuzzer options; FUZZ_LSP_PERCENT is fuzz_lsp's share of SECONDS (default
# 25). The corpora grow in BUILD_DIR/corpus and BUILD_DIR/corpus-lsp across runs, the seeds in
# fuzz/seeds and fuzz/seeds-lsp are only read; findings are written to BUILD_DIR/findings
# (fuzz_lsp's named lsp-...) and the full logs to BUILD_DIR/fuzz.log and BUILD_DIR/fuzz-lsp.log.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-1}
lsp_percent=${FUZZ_LSP_PERCENT:-25}
[ -x "$out/fuzz_pilot" ] || { echo "fuzz/run.sh: no $out/fuzz_pilot; run fuzz/build.sh first" >&2; exit 2; }

findings=$out/findings
mkdir -p "$findings"
started=$out/.run-started
touch "$started"

lsp_seconds=0
if [ -x "$out/fuzz_lsp" ]; then
  lsp_seconds=$((seconds * lsp_percent / 100))
fi
pilot_seconds=$((seconds - lsp_seconds))

failed=0
# fuzz TARGET SECONDS DICT SEEDS CORPUS PREFIX LOG
fuzz() {
  local target=$1 time=$2 dict=$3 seeds=$4 corpus=$5 prefix=$6 log=$7 status
  mkdir -p "$corpus"
  # A run of a program is cut short by the harness after a fixed number of lines, so any
  # input that takes long is a finding; -timeout only has to allow for the sanitizers'
  # slowness.
  local args=(-dict="$dict" -max_total_time="$time" -timeout=60 -max_len=8192
              -rss_limit_mb=2048 -artifact_prefix="$prefix" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    args+=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
  fi
  set +e
  # shellcheck disable=SC2086 # FUZZ_ARGS is a list of options
  "$out/$target" "${args[@]}" ${FUZZ_ARGS:-} "$corpus" "$seeds" >"$log" 2>&1
  status=$?
  set -e
  echo "fuzz/run.sh: $target ${time}s, $jobs job(s), libFuzzer status $status"
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz/run.sh: $target FAILED; the end of $log:"
    tail -60 "$log"
    failed=1
  fi
}

fuzz fuzz_pilot "$pilot_seconds" "$root/fuzz/pilot.dict" "$root/fuzz/seeds" "$out/corpus" "$findings/" "$out/fuzz.log"
if [ "$lsp_seconds" -gt 0 ]; then
  fuzz fuzz_lsp "$lsp_seconds" "$root/fuzz/lsp.dict" "$root/fuzz/seeds-lsp" "$out/corpus-lsp" "$findings/lsp-" \
    "$out/fuzz-lsp.log"
fi

new_findings=$(find "$findings" -type f -newer "$started" \
               \( -name '*crash-*' -o -name '*leak-*' -o -name '*timeout-*' -o -name '*oom-*' \) | sort)
if [ "$failed" -ne 0 ] || [ -n "$new_findings" ]; then
  while read -r finding; do
    [ -n "$finding" ] && echo "finding: $finding"
  done <<<"$new_findings"
  echo "fuzz/run.sh: FAILED"
  exit 1
fi
echo "fuzz/run.sh: no findings"
