#!/usr/bin/env bash
# Shows how much of the interpreter the fuzz corpus reaches: builds the harness with clang's
# source-based coverage (no sanitizers), runs every input of the corpus and the seeds once,
# and prints llvm-cov's report for the interpreter's sources.
#
#   fuzz/coverage.sh [BUILD_DIR]       the BUILD_DIR of fuzz/build.sh and fuzz/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
llvm_suffix=${LLVM_SUFFIX:--14}
cov=$out/coverage
mkdir -p "$cov" "$out/corpus"

# The harness's stand-ins, as in build.sh.
wraps=(-Wl,--wrap=write -Wl,--wrap=read -Wl,--wrap=fstat -Wl,--wrap=_Z11fatal_erroriPKc)
mapfile -t sources < <(sed -n '/^add_library(pilot_lib STATIC/,/^)/{/\.cpp$/p}' \
                         "$root/CMakeLists.txt" | tr -d ' ')
"$cxx" -std=c++20 -O1 -g -I"$root" -fprofile-instr-generate -fcoverage-mapping \
  -fsanitize=fuzzer "${wraps[@]}" \
  "$root/fuzz/fuzz_pilot.cpp" "${sources[@]/#/$root/}" -o "$cov/fuzz_pilot_coverage"

rm -f "$cov"/*.profraw
LLVM_PROFILE_FILE="$cov/run.profraw" "$cov/fuzz_pilot_coverage" -runs=0 \
  "$out/corpus" "$root/fuzz/seeds" >"$cov/run.log" 2>&1
grep -E '^#[0-9]+.*(INITED|DONE)' "$cov/run.log" | tail -1
"llvm-profdata$llvm_suffix" merge -o "$cov/run.profdata" "$cov/run.profraw"
"llvm-cov$llvm_suffix" report "$cov/fuzz_pilot_coverage" -instr-profile="$cov/run.profdata" \
  "${sources[@]/#/$root/}"
echo "line by line: llvm-cov$llvm_suffix show $cov/fuzz_pilot_coverage" \
     "-instr-profile=$cov/run.profdata SOURCE"
