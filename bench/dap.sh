#!/usr/bin/env bash
# The debug adapter: a run under pilot-dap with no breakpoint against a plain run (the
# counting loop, typing), and a step's time on a lesson of 10,000 lines (dap.py says how each
# is measured).
#
# Usage: bench/dap.sh [build-dir]        (default /tmp/pilot-bench-build)
# Environment: BENCH_STEPS (steps timed, default 200).
# Exit status: 0, or 2 when the build or a run failed.
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${1:-/tmp/pilot-bench-build}

echo "== building pilot and pilot-dap (Release) in $build"
mkdir -p "$build"
log=$build/bench-dap-build.log
if ! cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >"$log" 2>&1 || ! cmake --build "$build" --target pilot pilot-dap >>"$log" 2>&1; then
  cat "$log"
  echo "bench: build failed (pilot-dap needs nlohmann-json3-dev)" >&2
  exit 2
fi
python3 "$here/dap.py" "$build/pilot" "$build/pilot-dap" "${BENCH_STEPS:-200}" || exit 2
