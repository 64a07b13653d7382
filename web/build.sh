#!/usr/bin/env bash
# web/build.sh [BUILD_DIR]: builds the browser module and the page into BUILD_DIR/site
# (default build-web/site) with Debian's Emscripten, from the library sources pilot uses.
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
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DPILOT_WERROR=ON >/dev/null
cmake --build "$build_dir"
echo "page built: $build_dir/site/index.html"
