#!/usr/bin/env bash
# Editor support (editors/, docs/editors.md): installs what its tests need and runs them:
# the TextMate grammar in the real TextMate engine, the Vim files in a real Vim, the VS Code
# extension folder and its packaging, and Vim's :make and the VS Code problem matcher with
# pilot-check ($PILOT_CHECK, or build/pilot-check, built here when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== editor support"
# Debian's vim, not vim-tiny: the tests need syntax highlighting and the quickfix list.
if ! vim --version 2>/dev/null | grep -q '+syntax'; then
  apt-get update
  apt-get install -y vim
fi
for folder in editors/test editors/vscode; do
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
done
if [ -z "${PILOT_CHECK:-}" ]; then
  export PILOT_CHECK=$PWD/build/pilot-check
  if [ ! -x "$PILOT_CHECK" ]; then
    cmake -S . -B build -G Ninja
    cmake --build build --target pilot-check
  fi
fi
[ -x "$PILOT_CHECK" ] || { echo "editor support: no pilot-check at $PILOT_CHECK" >&2; exit 1; }
(cd editors/test && npm test)
