#!/usr/bin/env bash
# The language server on lessons of 10,000 and 50,000 lines with a hundred to ten thousand
# findings: the time from a one-character edit to the client's having its diagnostics, and the
# server's peak memory (lsp.py says how each is measured).
#
# Usage: bench/lsp.sh [build-dir]        (default /tmp/pilot-bench-build)
# Environment: BENCH_EDITS (one-character edits timed, default 200).
# Exit status: 0 when the edits of the lesson of 10,000 lines with a thousand findings stay
# under 20 ms and every server's memory under 50 MiB, 1 when not, 2 when the build or a run
# failed.
set -u
# shellcheck source=bench/release_build.sh
source "$(dirname "$0")/release_build.sh"

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-/tmp/pilot-bench-build}

echo "== building pilot-lsp (Release) in $build"
release_build "$build" lsp "pilot-lsp needs nlohmann-json3-dev" pilot-lsp || exit 2
python3 "$here/lsp.py" "$build/pilot-lsp" "${BENCH_EDITS:-200}"
