#!/usr/bin/env bash
# pilot-check on long lessons: the time for 125,000 to 1,000,000 lines, its growth exponent
# (the slope of log(time) over log(lines): 1 is linear), and the peak memory, which may grow
# with the labels and variables of a lesson but not with its other lines. The third shape
# makes the rules that follow every path to a use do their most. Then the memory of lessons
# of 16 MiB and just under 64 MiB with findings every few lines, printed as text, as JSON,
# as a diff and fixed: at most 8 times the lesson's size and 32 MiB, at any number of
# findings.
#
# Usage: bench/check.sh [build-dir]        (default /tmp/pilot-bench-build)
# Environment: BENCH_RUNS (timed runs per lesson, default 5).
# Exit status: 0 when the growth is linear (exponent below 1.2), a lesson of one label keeps
# under 16 MiB at every size and the lessons of many findings within their bound, 1 when
# not, 2 when the build or a check run failed.
set -u
# shellcheck source=bench/release_build.sh
source "$(dirname "$0")/release_build.sh"

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-/tmp/pilot-bench-build}
runs=${BENCH_RUNS:-5}
work=$build/bench-check-lessons
checker=$build/pilot-check

echo "== building pilot-check (Release) in $build"
release_build "$build" check '' pilot-check || exit 2
python3 "$here/check_lessons.py" "$work" || exit 2
if ! c++ -O2 -Wall -Wextra -o "$build/peak_rss" "$here/peak_rss.cpp"; then
  echo "bench: cannot build peak_rss" >&2
  exit 2
fi

# seconds FILE: the median wall time of $runs checks of FILE.
seconds() {
  local i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$checker" "$1" >/dev/null
    end=$(date +%s%N)
    echo $((end - start))
  done | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f\n", t[int((NR + 1) / 2)] / 1e9 }'
}

failures=0
for kind in quiz typing branches; do
  case $kind in
    quiz) echo "questions of ten lines, each with a label and a variable:" ;;
    typing) echo "one label, one variable, every other line typing a reference:" ;;
    branches) echo "questions that branch on the answer, a variable created on both ways:" ;;
  esac
  growth=""
  for size in 125000 250000 500000 1000000; do  # the sizes check_lessons.py writes
    file=$work/${kind}_$size.pil
    lines=$(wc -l <"$file")
    # A check that finds anything, or fails, spoils the figures: the lessons are clean.
    if ! out=$("$checker" "$file") || [ -n "$out" ]; then
      echo "bench: pilot-check found something in $file:" >&2
      echo "$out" | head -5 >&2
      exit 2
    fi
    time=$(seconds "$file")
    peak=$("$build/peak_rss" "$checker" "$file")
    printf '  %9d lines %9.1f ms %8.1f MiB\n' "$lines" "$(awk -v s="$time" 'BEGIN { print s * 1000 }')" \
      "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    growth="$growth $lines $time"
    if [ "$kind" = typing ] && [ "$peak" -ge $((16 * 1024)) ]; then failures=$((failures + 1)); fi
  done
  exponent=$(echo "$growth" | awk -f "$here/exponent.awk")
  echo "  exponent $exponent"
  if awk -v e="$exponent" 'BEGIN { exit !(e >= 1.2) }'; then failures=$((failures + 1)); fi
done

echo "lessons with three findings in six lines, two of them with a fix:"
for file in "$work"/findings_*.pil; do
  bytes=$(wc -c <"$file")
  bound=$((bytes * 8 / 1024 + 32 * 1024))  # KiB
  printf '  %5.1f MiB, %d findings, bound %.0f MiB:' "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" \
    "$("$checker" "$file" | tail -1 | awk '{ print $1 }')" "$(awk -v k="$bound" 'BEGIN { print k / 1024 }')"
  for mode in text --format=json --diff --fix; do
    args=("$file")
    [ "$mode" = text ] || args=("$mode" "$file")
    if [ "$mode" = --fix ]; then  # on a copy, which it changes
      cp "$file" "$work/fixed.pil"
      args=(--fix "$work/fixed.pil")
    fi
    start=$(date +%s%N)
    peak=$("$build/peak_rss" "$checker" "${args[@]}")
    end=$(date +%s%N)
    printf ' %s %.1f MiB %.2f s;' "$mode" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
      "$(awk -v t=$((end - start)) 'BEGIN { print t / 1e9 }')"
    if [ "$peak" -gt "$bound" ]; then failures=$((failures + 1)); fi
  done
  echo
done
rm -f "$work/fixed.pil"
if [ "$failures" -ne 0 ]; then
  echo "bench: pilot-check grows faster than its lessons, or keeps more than their bound"
  exit 1
fi
echo "bench: pilot-check is linear, and keeps within its bound"
