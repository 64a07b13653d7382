#!/usr/bin/env bash
# Builds the fuzz targets: the library compiled by clang with libFuzzer's coverage
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer, linked with each harness
# (the CMake option PILOT_FUZZ): fuzz_pilot (the interpreter and the checker),
# fuzz_scenarios (pilot-test's scenario files) and fuzz_lsp (the language server's message
# reader, when nlohmann-json3-dev is installed and the server is built) and fuzz_dap (the
# debug adapter's, built with it).
#
#   fuzz/build.sh [BUILD_DIR]        default: build-fuzz at the top of the repository
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPILOT_FUZZ=ON -DPILOT_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
targets=(fuzz_pilot fuzz_scenarios)
for optional in fuzz_lsp fuzz_dap; do
  if ninja -C "$out" -t targets all | grep -q "^$optional:"; then
    targets+=("$optional")
  fi
done
cmake --build "$out" --target "${targets[@]}"
for target in "${targets[@]}"; do echo "built $out/$target"; done
