#!/usr/bin/env bash
# Builds the fuzz target: the whole interpreter, compiled by clang with libFuzzer's coverage
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer, linked with the harness.
#
#   fuzz/build.sh [BUILD_DIR]        default: build-fuzz at the top of the repository
#
# The interpreter's sources are the pilot_lib list of the top-level CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out/obj"

# The block "add_library(pilot_lib STATIC" ... ")" lists one source per line.
mapfile -t sources < <(sed -n '/^add_library(pilot_lib STATIC/,/^)/{/\.cpp$/p}' \
                         "$root/CMakeLists.txt" | tr -d ' ')
if [ "${#sources[@]}" -eq 0 ]; then
  echo "fuzz/build.sh: no pilot_lib sources found in $root/CMakeLists.txt" >&2
  exit 1
fi

flags=(-std=c++20 -g -O2 -fno-omit-frame-pointer -I"$root"
       -fsanitize=address,undefined -fno-sanitize-recover=all
       -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)

# Interpreter objects, compiled in parallel; fuzzer-no-link adds the coverage
# instrumentation without libFuzzer's main().
objs=()
pids=()
for s in "${sources[@]}"; do
  obj="$out/obj/${s//\//_}.o"
  objs+=("$obj")
  "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$root/$s" -o "$obj" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || { echo "fuzz/build.sh: compiling the interpreter failed" >&2; exit 1; }

# --wrap routes every read(), write() and fstat(), and the interpreter's fatal_error(), through
# the harness, which watches them and changes some of them in a run (see fuzz_pilot.cpp).
wraps=(-Wl,--wrap=write -Wl,--wrap=read -Wl,--wrap=fstat -Wl,--wrap=_Z11fatal_erroriPKc)
# The harness itself is left without coverage instrumentation: its paths are no finding.
"$cxx" "${flags[@]}" -c "$root/fuzz/fuzz_pilot.cpp" -o "$out/obj/fuzz_pilot.o"
"$cxx" "${flags[@]}" -fsanitize=fuzzer "${wraps[@]}" \
  "$out/obj/fuzz_pilot.o" "${objs[@]}" -o "$out/fuzz_pilot"
echo "built $out/fuzz_pilot"
