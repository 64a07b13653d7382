#!/usr/bin/env bash
# Builds the fuzz targets: the library compiled by clang with libFuzzer's coverage
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer, linked with each harness
# (the CMake option PILOT_FUZZ): fuzz_pilot (the interpreter and the checker) and
# fuzz_scenarios (pilot-test's scenario files).
#
#   fuzz/build.sh [BUILD_DIR]        default: build-fuzz at the top of the repository
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPILOT_FUZZ=ON -DPILOT_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" --target fuzz_pilot fuzz_scenarios
echo "built $out/fuzz_pilot and $out/fuzz_scenarios"
