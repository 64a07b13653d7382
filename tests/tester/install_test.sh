#!/usr/bin/env bash
# Installs an existing build into a fresh temporary prefix, checks that pilot-test, its manual
# page and the examples' scenario files are in place, and runs the installed pilot-test on
# the installed examples.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build_dir=$1
source_dir=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pilot-test-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "pilot-test install test: $*" >&2
  exit 1
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log" >&2
  fail "cmake --install failed"
fi

[ -x "$prefix/bin/pilot-test" ] || fail "bin/pilot-test is missing or not executable"
cmp "$source_dir/docs/pilot-test.1" "$prefix/share/man/man1/pilot-test.1" ||
  fail "share/man/man1/pilot-test.1 differs from docs/pilot-test.1"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/pilot-test.1" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about pilot-test.1: $warnings"
fi

examples=$prefix/share/doc/pilot/examples
files=()
for scenarios in "$source_dir"/examples/*.scenarios; do
  cmp "$scenarios" "$examples/${scenarios##*/}" ||
    fail "${scenarios##*/} is not installed as it is in the source tree"
  files+=("${scenarios##*/}")
done
[ "${#files[@]}" -gt 0 ] || fail "no scenario files in examples/"

status=0
(cd "$examples" && "$prefix/bin/pilot-test" "${files[@]}") >"$prefix/results.txt" || status=$?
cat "$prefix/results.txt"
[ "$status" -eq 0 ] || fail "the installed pilot-test exited with status $status"
"$prefix/bin/pilot-test" --version | grep -qx "pilot-test [0-9][0-9.]*" ||
  fail "pilot-test --version does not print its version"
echo "pilot-test install test: installed into $prefix and ran ${#files[@]} scenario files"
