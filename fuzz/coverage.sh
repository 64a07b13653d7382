#!/usr/bin/env bash
# Shows how much of the interpreter the fuzz corpus reaches: builds the harness with clang's
# source-based coverage (the CMake option PILOT_COVERAGE, no sanitizers), runs every input of
# the corpus and the seeds once, and prints llvm-cov's report for the library's sources.
#
#   fuzz/coverage.sh [BUILD_DIR]       the BUILD_DIR of fuzz/build.sh and fuzz/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
llvm_suffix=${LLVM_SUFFIX:--14}
cov=$out/coverage
mkdir -p "$cov" "$out/corpus"

cmake -S "$root" -B "$cov/build" -G Ninja -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPILOT_COVERAGE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$cov/build" --target fuzz_pilot >/dev/null
target=$cov/build/fuzz_pilot

rm -f "$cov"/*.profraw
LLVM_PROFILE_FILE="$cov/run.profraw" "$target" -runs=0 \
  "$out/corpus" "$root/fuzz/seeds" >"$cov/run.log" 2>&1
grep -E '^#[0-9]+.*(INITED|DONE)' "$cov/run.log" | tail -1
"llvm-profdata$llvm_suffix" merge -o "$cov/run.profdata" "$cov/run.profraw"
mapfile -t sources < <(find "$root/src" -name '*.cpp' ! -name '*_test.cpp' | sort)
"llvm-cov$llvm_suffix" report "$target" -instr-profile="$cov/run.profdata" "${sources[@]}"
echo "line by line: llvm-cov$llvm_suffix show $target -instr-profile=$cov/run.profdata SOURCE"
