# bench/release_build.sh, sourced by the benchmarks: release_build BUILD NAME HINT TARGET...
# configures a Release build of the repository in BUILD and builds the TARGETs, its output in
# BUILD/bench-NAME-build.log; when that fails it prints the log and "bench: build failed", with
# HINT after it when not empty, and returns 2.
# shellcheck shell=bash
release_build() {
  local build=$1 name=$2 hint=$3
  shift 3
  local repo log
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$build"
  log=$build/bench-$name-build.log
  if ! cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      >"$log" 2>&1 || ! cmake --build "$build" --target "$@" >>"$log" 2>&1; then
    cat "$log"
    echo "bench: build failed${hint:+ ($hint)}" >&2
    return 2
  fi
}
