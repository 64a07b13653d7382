#!/usr/bin/env bash
# The playground (web/): Emscripten and Chromium from Debian, the browser driver from npm
# (web/package-lock.json), the module and page built into build-web/site, pilot-page built
# with that page, and the browser tests, which compare the playground and the learner pages
# with the native pilot, pilot-check and pilot-test in build/ and read the case and scenario
# files through build/tests/case_json.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== web playground"
missing=()
command -v em++ >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)  # pilot-page compresses with zlib
if ((${#missing[@]} > 0)); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target pilot pilot-check pilot-test case_json
# The page's script is bundled from web/node_modules (the editor's packages and esbuild).
(cd web && npm ci --no-audit --no-fund)
web/build.sh build-web
# pilot-page holds the learner page of that build: configured with its site, built after it.
cmake -S . -B build -G Ninja -DPILOT_PAGE_SITE="$PWD/build-web/site" >/dev/null
cmake --build build --target pilot-page
cd web
# Everything the tests need is installed above: a skipped test fails the leg.
log=$(mktemp)
npm test | tee "$log"
if ! grep -qx '# skipped 0' "$log"; then
  echo "web playground: tests were skipped (see '# SKIP' above)" >&2
  exit 1
fi
rm -f "$log"
