#!/usr/bin/env bash
# pilot-check on a set of lessons written by someone who had not seen its rules
# (bench/newcomer-set/, kept apart from the tests): how many of the mistakes it finds at
# their line, and how many findings it gives on the sound lessons.
#
# Usage: bench/newcomer.sh [PILOT-CHECK] [SET-FOLDER]
#   PILOT-CHECK  the checker to measure (default build/pilot-check)
#   SET-FOLDER   the set (default bench/newcomer-set): fNN_*.pil with one mistake each, the
#                line of each in mistakes.txt ("FILE LINE what"), and sound sNN_*.pil
# Options are passed on to pilot-check with PILOT_CHECK_OPTIONS (for example "-W all").
#
# A mistake is found at its line when pilot-check reports an error, a warning or a note of
# a rule there; it is found "with notes" when a note of some finding points there. Every
# finding on a sound lesson counts. Exit status: 0, or 2 when the checker cannot be run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
checker=${1:-$here/../build/pilot-check}
set_dir=${2:-$here/newcomer-set}
case $checker in /*) ;; *) checker=$PWD/$checker ;; esac
read -r -a options <<<"${PILOT_CHECK_OPTIONS:-}"
if [ ! -x "$checker" ]; then
  echo "newcomer: no checker at $checker (build it, or name it)" >&2
  exit 2
fi
if [ ! -f "$set_dir/mistakes.txt" ]; then
  echo "newcomer: no mistakes.txt in $set_dir" >&2
  exit 2
fi

# findings FILE: "LINE SEVERITY RULE" for each finding, "LINE note -" for each note of one;
# a check that fails (status 2) ends the script.
findings() {
  local out status
  out=$(cd "$set_dir" && "$checker" --no-color "${options[@]}" "$1")
  status=$?
  if [ "$status" -ge 2 ]; then
    echo "newcomer: pilot-check failed on $1 (status $status)" >&2
    exit 2
  fi
  echo "$out" |
    awk -v file="$1" '
      index($0, file ":") == 1 {
        rest = substr($0, length(file) + 2)
        split(rest, part, ":")
        line = part[1]; severity = substr(part[3], 2)
        if (severity != "error" && severity != "warning" && severity != "note") next
        rule = "-"
        if (match($0, / \[[a-z-]+\]$/)) rule = substr($0, RSTART + 2, RLENGTH - 3)
        print line, severity, rule
      }'
}

total=0 found=0 with_notes=0
while read -r file line what; do
  case $file in '' | '#'*) continue ;; esac
  total=$((total + 1))
  list=$(findings "$file") || exit 2
  if echo "$list" | awk -v l="$line" '$1 == l && $3 != "-" { hit = 1 } END { exit !hit }'; then
    found=$((found + 1)) with_notes=$((with_notes + 1))
    rules=$(echo "$list" | awk -v l="$line" '$1 == l && $3 != "-" { print $3 }' | sort -u | tr '\n' ' ')
    printf '  found   %-32s %3d  %s\n' "$file" "$line" "$rules"
  elif echo "$list" | awk -v l="$line" '$1 == l { hit = 1 } END { exit !hit }'; then
    with_notes=$((with_notes + 1))
    printf '  noted   %-32s %3d  (a note of a finding elsewhere)\n' "$file" "$line"
  else
    printf '  missed  %-32s %3d  %s\n' "$file" "$line" "${what:0:70}"
  fi
done <"$set_dir/mistakes.txt"

sound=0 on_sound=0
for path in "$set_dir"/s*.pil; do
  [ -e "$path" ] || continue
  file=$(basename "$path")
  sound=$((sound + 1))
  list=$(findings "$file") || exit 2
  while read -r fline severity rule; do
    [ -z "$fline" ] || [ "$rule" = "-" ] && continue
    on_sound=$((on_sound + 1))
    printf '  sound   %-32s %3d  %s %s\n' "$file" "$fline" "$severity" "$rule"
  done <<<"$list"
done

echo "mistakes found at their line: $found of $total ($with_notes with notes)"
echo "findings on the $sound sound lessons: $on_sound"
