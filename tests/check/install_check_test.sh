#!/usr/bin/env bash
# Installs an existing build into a fresh temporary prefix and checks that pilot-check and
# its manual page are in place, and that the installed pilot-check checks an installed
# example lesson.
# Usage: install_check_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build_dir=$1
source_dir=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pilot-check-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "install check test: $*" >&2
  exit 1
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log" >&2
  fail "cmake --install failed"
fi

[ -x "$prefix/bin/pilot-check" ] || fail "bin/pilot-check is missing or not executable"
cmp "$source_dir/docs/pilot-check.1" "$prefix/share/man/man1/pilot-check.1" ||
  fail "share/man/man1/pilot-check.1 differs from docs/pilot-check.1"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/pilot-check.1" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about pilot-check.1: $warnings"
fi

status=0
output=$("$prefix/bin/pilot-check" "$prefix/share/doc/pilot/examples/quiz.pil") || status=$?
[ "$status" -eq 0 ] || fail "installed pilot-check exited with status $status on quiz.pil"
[ -z "$output" ] || fail "installed pilot-check found something in quiz.pil: $output"
version=$("$prefix/bin/pilot-check" --version)
[ "$version" = "pilot-check $(sed -n 's/^project(pilot VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] ||
  fail "installed pilot-check --version printed '$version'"
echo "install check test: installed into $prefix and checked examples/quiz.pil"
