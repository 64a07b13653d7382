#!/usr/bin/env bash
# The tree's C++ formatted by .clang-format, and every shell script clean under shellcheck
# (installed from Debian when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: the C++ of the tree is formatted"

if ! command -v shellcheck >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q shellcheck
fi
scripts=()
while IFS= read -r -d '' file; do
  if head -n 1 "$file" | grep -qE '^#!.*\b(bash|sh)\b'; then scripts+=("$file"); fi
done < <(git ls-files -z)
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
