#!/usr/bin/env bash
# The playground (web/): Emscripten and Chromium from Debian, the browser driver from npm
# (web/package-lock.json), the module and page built into build-web/site, and the browser
# tests, which compare the page with the native pilot and pilot-check in build/ and read the
# case and scenario files through build/tests/case_json.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== web playground"
missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]} > 0)); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target pilot pilot-check case_json
web/build.sh build-web
cd web
npm ci --no-audit --no-fund
npm test
