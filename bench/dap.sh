#!/usr/bin/env bash
# The debug adapter: a run under pilot-dap with no breakpoint against a plain run (the
# counting loop, typing), and a step's time on a lesson of 10,000 lines (dap.py says how each
# is measured).
#
# Usage: bench/dap.sh [build-dir]        (default /tmp/pilot-bench-build)
# Environment: BENCH_STEPS (steps timed, default 200).
# Exit status: 0, or 2 when the build or a run failed.
set -u
# shellcheck source=bench/release_build.sh
source "$(dirname "$0")/release_build.sh"

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-/tmp/pilot-bench-build}

echo "== building pilot and pilot-dap (Release) in $build"
release_build "$build" dap "pilot-dap needs nlohmann-json3-dev" pilot pilot-dap || exit 2
python3 "$here/dap.py" "$build/pilot" "$build/pilot-dap" "${BENCH_STEPS:-200}" || exit 2
