#!/usr/bin/env bash
# Builds the fuzz targets: the library compiled by clang with libFuzzer's coverage
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer, linked with the harnesses
# (the CMake option PILOT_FUZZ): fuzz_pilot, and fuzz_lsp when the language server is built
# (nlohmann-json3-dev installed).
#
#   fuzz/build.sh [BUILD_DIR]        default: build-fuzz at the top of the repository
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPILOT_FUZZ=ON -DPILOT_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
targets=(fuzz_pilot)
if ninja -C "$out" -t targets all | grep -q '^fuzz_lsp:'; then
  targets+=(fuzz_lsp)
fi
cmake --build "$out" --target "${targets[@]}"
for target in "${targets[@]}"; do echo "built $out/$target"; done
