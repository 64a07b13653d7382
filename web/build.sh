#!/usr/bin/env bash
# web/build.sh [BUILD_DIR]: builds the browser module and the page into BUILD_DIR/site
# (default build-web/site) with Debian's Emscripten, from the library sources pilot uses.
# The build's own output is shown when it fails, or when it says something unexpected.
set -euo pipefail
if [[ ${1:-} == -h || ${1:-} == --help ]]; then
  echo "usage: web/build.sh [BUILD_DIR]   (default build-web; the page goes to BUILD_DIR/site)"
  exit 0
fi
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
if ! command -v emcmake >/dev/null; then
  echo "web/build.sh: emcmake was not found; install Emscripten (Debian: apt-get install emscripten)" >&2
  exit 2
fi
# Emscripten's JavaScript helpers need Debian's node modules (acorn) on their path.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# Lines every good build prints: CMake's and emcmake's reports, Ninja's progress, and the
# link's Asyncify warnings on the names of the wait chain that the optimizer has inlined
# (tools/pilot-web/CMakeLists.txt says why they are listed all the same).
expected='^(-- |configure: |\[[0-9]+/[0-9]+\] |ninja: no work to do)'
expected+='|^warning: Asyncify onlylist contained a non-matching pattern: '
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The page's script is bundled with esbuild and the editor's packages, from web/node_modules.
if [[ ! -f web/node_modules/.package-lock.json || web/package-lock.json -nt web/node_modules/.package-lock.json ]]; then
  if ! command -v npm >/dev/null; then
    echo "web/build.sh: npm was not found; install it (Debian: apt-get install npm)" >&2
    exit 2
  fi
  echo "web/build.sh: installing the page's packages (npm ci in web/)"
  if ! npm ci --prefix web --no-audit --no-fund >"$log" 2>&1; then
    cat "$log" >&2
    echo "web/build.sh: npm ci failed; its output is above" >&2
    exit 1
  fi
fi
echo "web/build.sh: building the module and the page in $build_dir (a first build takes minutes)"
if ! { emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
         -DBUILD_TESTING=OFF -DPILOT_WERROR=ON && cmake --build "$build_dir"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "web/build.sh: the build failed; its output is above" >&2
  exit 1
fi
grep -Ev "$expected" "$log" >&2 || true
echo "page built: $build_dir/site/index.html"
