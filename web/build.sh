#!/usr/bin/env bash
# web/build.sh [BUILD_DIR]: builds the browser module and the page into BUILD_DIR/site
# (default build-web/site) with Debian's Emscripten, from the library sources pilot uses.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
# Emscripten's JavaScript helpers need Debian's node modules (acorn) on their path.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DPILOT_WERROR=ON >/dev/null
cmake --build "$build_dir"
echo "page built: $build_dir/site/index.html"
