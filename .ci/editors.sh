#!/usr/bin/env bash
# Editor support (editors/, docs/editors.md): installs what its tests need and runs them:
# the TextMate grammar in the real TextMate engine, the Vim files in a real Vim, the VS Code
# extension folder and its packaging, Vim's :make and the VS Code problem matcher with
# pilot-check ($PILOT_CHECK, or build/pilot-check), and the language server pilot-lsp
# ($PILOT_LSP, or build/pilot-lsp) over its pipes and in Neovim, Vim with ALE and Emacs with
# eglot, each as documented and Neovim's lens running pilot ($PILOT, or build/pilot), the
# Emacs mode in a batch Emacs, and the debug adapter
# pilot-dap ($PILOT_DAP, or build/pilot-dap) with the debug protocol's own client library and
# in Emacs's dap-mode; the tools are built here when they are missing. The language server's
# tests run again on the sanitizer build's pilot-lsp when .ci/run has made one.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== editor support"
# Debian's vim, not vim-tiny: the tests need syntax highlighting and the quickfix list;
# ALE, Vim's client of language servers; Neovim for its LSP client; Emacs with eglot, for
# pilot-mode and its LSP client; the JSON library that pilot-lsp is built with.
missing=()
vim --version 2>/dev/null | grep -q '+syntax' || missing+=(vim)
[ -d /usr/share/vim/vimfiles/pack/dist-bundle/opt/ale ] || missing+=(vim-ale)
command -v nvim >/dev/null || missing+=(neovim)
command -v emacs >/dev/null || missing+=(emacs-nox)
compgen -G '/usr/share/emacs/site-lisp/elpa-src/eglot-*' >/dev/null || missing+=(elpa-eglot)
compgen -G '/usr/share/emacs/site-lisp/elpa-src/dap-mode-*' >/dev/null || missing+=(elpa-dap-mode)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
if ((${#missing[@]} > 0)); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi
for folder in editors/test editors/test/dap editors/vscode; do
  (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
done
if [ -z "${PILOT:-}" ] || [ -z "${PILOT_CHECK:-}" ] || [ -z "${PILOT_LSP:-}" ] || [ -z "${PILOT_DAP:-}" ]; then
  export PILOT=${PILOT:-$PWD/build/pilot}
  export PILOT_CHECK=${PILOT_CHECK:-$PWD/build/pilot-check}
  export PILOT_LSP=${PILOT_LSP:-$PWD/build/pilot-lsp}
  export PILOT_DAP=${PILOT_DAP:-$PWD/build/pilot-dap}
  if [ ! -x "$PILOT" ] || [ ! -x "$PILOT_CHECK" ] || [ ! -x "$PILOT_LSP" ] || [ ! -x "$PILOT_DAP" ]; then
    cmake -S . -B build -G Ninja
    cmake --build build --target pilot pilot-check pilot-lsp pilot-dap
  fi
fi
for tool in "$PILOT" "$PILOT_CHECK" "$PILOT_LSP" "$PILOT_DAP"; do
  [ -x "$tool" ] || { echo "editor support: no $tool" >&2; exit 1; }
done
# Everything the tests need is installed above, so a test skipped for a missing editor or tool
# is a fault of this script: the leg fails.
log=$(mktemp)
(cd editors/test && npm test) | tee "$log"
if ! grep -qx '# skipped 0' "$log"; then
  echo "editor support: tests were skipped (see '# SKIP' above)" >&2
  exit 1
fi
rm -f "$log"
if [ -x build-sanitize/pilot-lsp ]; then
  echo "== the language server's tests on the sanitizer build"
  (cd editors/test && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} PILOT_LSP=$PWD/../../build-sanitize/pilot-lsp \
     node --test lsp/)
fi
