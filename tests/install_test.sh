#!/usr/bin/env bash
# Installs an existing build into a fresh temporary prefix, checks that the
# interpreter, the manual page, the guide and every example lesson are in
# place, and runs the installed interpreter on an installed lesson with
# scripted answers.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build_dir=$1
source_dir=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pilot-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log" >&2
  fail "cmake --install failed"
fi

[ -x "$prefix/bin/pilot" ] || fail "bin/pilot is missing or not executable"
cmp "$source_dir/docs/pilot.1" "$prefix/share/man/man1/pilot.1" ||
  fail "share/man/man1/pilot.1 differs from docs/pilot.1"
cmp "$source_dir/docs/language.md" "$prefix/share/doc/pilot/language.md" ||
  fail "share/doc/pilot/language.md differs from docs/language.md"
for lesson in "$source_dir"/examples/*.pil; do
  cmp "$lesson" "$prefix/share/doc/pilot/examples/${lesson##*/}" ||
    fail "example ${lesson##*/} is not installed as it is in the source tree"
done

# The manual page must format without warnings where groff is available.
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/pilot.1" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about pilot.1: $warnings"
fi

expected='Arithmetic drill: five sums, two tries each.
Type each answer as a whole number, for example 12 or -3, and press Enter.
What is 7 plus 8?
> Right!
What is 6 times 9?
> Too big.
What is 6 times 9?
> Right!
What is 3 minus 8?
> Right!
What is 56 divided by 7?
> Right!
What is 25 plus 17?
> Right!
Your score: 9 points out of 10.'

printf '%s\n' "$expected" >"$prefix/expected.txt"
status=0
printf '15\n63\n54\n-5\n8\n42\n' |
  "$prefix/bin/pilot" "$prefix/share/doc/pilot/examples/arithmetic.pil" >"$prefix/actual.txt" ||
  status=$?
[ "$status" -eq 0 ] || fail "installed pilot exited with status $status"
if ! cmp -s "$prefix/expected.txt" "$prefix/actual.txt"; then
  diff "$prefix/expected.txt" "$prefix/actual.txt" >&2 || true
  fail "installed pilot printed something else (diff: < expected, > actual)"
fi
echo "install test: installed into $prefix and ran examples/arithmetic.pil"
