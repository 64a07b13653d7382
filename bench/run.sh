#!/usr/bin/env bash
# Builds pilot in Release, generates the workloads, times each pair and prints the table.
#
# Usage: bench/run.sh [build-dir]        (default /tmp/pilot-bench-build)
#
# Environment: BENCH_RUNS (timed runs per command, default 10), BENCH_TIMEOUT (seconds a
# single checking run may take, default 600), BENCH_NO_HYPERFINE=1 (use the built-in
# median-of-N timing even when hyperfine is installed), BENCH_CPU=N (run every timed command
# on CPU N with taskset: steadier figures on a quiet machine), BENCH_PILOT=PATH (time that
# binary instead of building one: for figures before a change), BENCH_COUNTS (callgrind runs
# of each program, their median taken, default 3), BENCH_QUICK=1 (skip the growth exponents,
# the callgrind counts and the second issue's figures).
#
# Each pair is timed and, when valgrind is installed, counted by callgrind: the instructions
# the whole process runs. A run of a few milliseconds is mostly the process starting, and on
# a shared machine the ratio of two such times moves by half from run to run, while a count
# is the same on any load: where either program of a pair takes less than 50 ms, the target
# is judged on the ratio of the instructions, otherwise on the ratio of the times. The label
# table's hash has a key drawn at random for each run, which moves a count a little: hence
# the median of a few.
#
# Exit status: 0 when every target is met, 1 when one is missed or a workload printed the
# wrong output, 2 when the build or the generation failed.
set -u
# shellcheck source=bench/release_build.sh
source "$(dirname "$0")/release_build.sh"

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-/tmp/pilot-bench-build}
runs=${BENCH_RUNS:-10}
counts=${BENCH_COUNTS:-3}
check_timeout=${BENCH_TIMEOUT:-600}
work=$build/bench-workloads
pilot=$build/pilot

mkdir -p "$build"
if [ -n "${BENCH_PILOT:-}" ]; then
  pilot=$BENCH_PILOT
  echo "== timing $pilot"
else
  echo "== building pilot (Release) in $build"
  release_build "$build" run '' pilot || exit 2
fi

echo "== generating workloads in $work"
if ! python3 "$here/generate.py" "$work"; then
  echo "bench: generating the workloads failed" >&2
  exit 2
fi

if [ -z "${BENCH_NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null 2>&1; then
  timer="hyperfine $(hyperfine --version | awk '{print $2}'), median of $runs runs after 2 warm-ups, A and B in turn"
  use_hyperfine=1
else
  timer="built-in, median of $runs runs after 1 warm-up, A and B in turn"
  use_hyperfine=0
fi

pin=
if [ -n "${BENCH_CPU:-}" ]; then
  pin="taskset -c $BENCH_CPU "
  timer="$timer, on CPU $BENCH_CPU"
fi

failures=0
rows=()

# check NAME COMMAND EXPECTED: one run of COMMAND must exit 0 and print exactly EXPECTED.
check() {
  local name=$1 command=$2 expected=$3 out="$work/$1.out" status
  timeout "$check_timeout" sh -c "$command" >"$out" 2>"$work/$1.err"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "bench: $name: exit status $status (124 = no end within ${check_timeout}s)" >&2
    head -5 "$work/$1.err" >&2
    return 1
  fi
  if [ -n "$expected" ] && ! cmp -s "$out" "$expected"; then
    echo "bench: $name: output differs from $expected:" >&2
    cmp "$out" "$expected" >&2
    return 1
  fi
  return 0
}

# nanoseconds_of COMMAND: the wall time of one run. Bash 5 reads its clock without starting
# a process; older shells fall back to date, whose own start then adds to every figure.
nanoseconds_of() {
  local start end
  if [ -n "${EPOCHREALTIME:-}" ]; then
    start=${EPOCHREALTIME/[.,]/}
    eval "$1" >/dev/null 2>&1
    end=${EPOCHREALTIME/[.,]/}
    echo $(((end - start) * 1000))
  else
    start=$(date +%s%N)
    eval "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
  fi
}

# median_seconds: the median of the nanosecond figures on standard input, in seconds.
median_seconds() {
  sort -n | awk '{ t[NR] = $1 }
    END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.6f\n", m / 1e9 }'
}

# builtin_pair COMMAND_A COMMAND_B: one warm-up each, then $runs runs of A and B taken in
# turn, so a change of load on the machine touches both sides alike.
builtin_pair() {
  local i
  local -a times_a=() times_b=()
  eval "$1" >/dev/null 2>&1
  eval "$2" >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    times_a+=("$(nanoseconds_of "$1")")
    times_b+=("$(nanoseconds_of "$2")")
  done
  echo "$(printf '%s\n' "${times_a[@]}" | median_seconds) $(printf '%s\n' "${times_b[@]}" | median_seconds)"
}

# hyperfine_pair COMMAND_A COMMAND_B: $runs rounds of one run of each, the order turned
# round every round, so a change of load on the machine touches both sides alike; the
# medians of all the rounds.
hyperfine_pair() {
  local i warmup=2 json
  rm -f "$work"/hyperfine.*.json
  for ((i = 0; i < runs; i++)); do
    json=$work/hyperfine.$i.json
    if ((i % 2 == 0)); then set -- "$1" "$2"; else set -- "$2" "$1"; fi
    hyperfine --style none --warmup "$warmup" --runs 1 --export-json "$json" "$1" "$2" \
      >/dev/null 2>&1 || return 1
    warmup=0
    if ((i % 2 == 1)); then set -- "$2" "$1"; fi
  done
  python3 - "$1" "$2" "$work"/hyperfine.*.json <<'PY'
import json, statistics, sys
a, b, files = sys.argv[1], sys.argv[2], sys.argv[3:]
times = {a: [], b: []}
for name in files:
    for result in json.load(open(name))["results"]:
        times[result["command"]] += result["times"]
print("%.6f %.6f" % (statistics.median(times[a]), statistics.median(times[b])))
PY
}

# time_pair COMMAND_A COMMAND_B: prints the two medians in seconds.
time_pair() {
  if [ "$use_hyperfine" -eq 1 ]; then hyperfine_pair "$1" "$2"; else builtin_pair "$1" "$2"; fi
}

# Counting by callgrind, unless BENCH_QUICK is set or valgrind is not installed.
counting=0
if [ -z "${BENCH_QUICK:-}" ] && command -v valgrind >/dev/null 2>&1; then counting=1; fi
callgrind="valgrind --tool=callgrind --callgrind-out-file=/dev/null"

# instructions_of COMMAND: the instructions of the whole process, the median of $counts runs
# of COMMAND (a command line whose program runs under callgrind, its output thrown away).
instructions_of() {
  local i
  for ((i = 0; i < counts; i++)); do
    sh -c "$1" 2>&1 >/dev/null | awk '/Collected/ { print $NF }'
  done | sort -n | awk '{ c[NR] = $1 } END { if (NR) print c[int((NR + 1) / 2)] }'
}

# millions COUNT: a count in millions, one decimal.
millions() { awk -v c="$1" 'BEGIN { printf "%.1f M", c / 1e6 }'; }

# How a command of the table runs under callgrind: pilot's (which begin with "$p") with
# callgrind in front of pilot, without taskset.
under_callgrind() { echo "$callgrind '$pilot'${1#"$p"}"; }

# row WORKLOAD TIME_A TIME_B RATIO INSTRUCTIONS_A INSTRUCTIONS_B RATIO TARGET MET: a row of the table.
row() { printf '%-16s %8s %8s %6s  %8s %8s %6s  %7s  %s' "$@"; }

# pair NAME TARGET COMMAND_A EXPECTED_A COMMAND_B EXPECTED_B [COUNTED_A COUNTED_B]: checks,
# times and counts the pair, and adds a row. COUNTED_A and COUNTED_B are the commands run under
# callgrind, when they are not pilot's.
pair() {
  local name=$1 target=$2 a=$3 expected_a=$4 b=$5 expected_b=$6 times ta tb ratio met
  local counted_a=${7:-$(under_callgrind "$3")} counted_b=${8:-$(under_callgrind "$5")}
  local ia=- ib=- iratio=- judged=time
  local id=${name// /_}
  if ! check "${id}_a" "$a" "$expected_a" || ! check "${id}_b" "$b" "$expected_b"; then
    rows+=("$(row "$name" - - - - - - "<= $target" "no (bad run)")")
    failures=$((failures + 1))
    return
  fi
  if ! times=$(time_pair "$a" "$b"); then
    rows+=("$(row "$name" - - - - - - "<= $target" "no (timing failed)")")
    failures=$((failures + 1))
    return
  fi
  read -r ta tb <<<"$times"
  ratio=$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.2f", a / b }')
  if [ "$counting" -eq 1 ]; then
    ia=$(instructions_of "$counted_a")
    ib=$(instructions_of "$counted_b")
    if [ -n "$ia" ] && [ -n "$ib" ] && [ "$ib" -gt 0 ]; then
      iratio=$(awk -v a="$ia" -v b="$ib" 'BEGIN { printf "%.2f", a / b }')
      if awk -v a="$ta" -v b="$tb" 'BEGIN { exit !(a < 0.05 || b < 0.05) }'; then judged=instructions; fi
      ia=$(millions "$ia")
      ib=$(millions "$ib")
    else
      ia=- ib=-
    fi
  fi
  local judged_ratio=$ratio
  [ "$judged" = instructions ] && judged_ratio=$iratio
  if awk -v r="$judged_ratio" -v t="$target" 'BEGIN { exit !(r <= t) }'; then met="yes ($judged)"; else
    met="no ($judged)"
    failures=$((failures + 1))
  fi
  rows+=("$(row "$name" \
    "$(awk -v s="$ta" 'BEGIN { printf "%.1f ms", s * 1000 }')" \
    "$(awk -v s="$tb" 'BEGIN { printf "%.1f ms", s * 1000 }')" \
    "$ratio" "$ia" "$ib" "$iratio" "<= $target" "$met")")
}

if [ -x /usr/bin/time ] && /usr/bin/time -v true >/dev/null 2>&1; then
  rss_method="/usr/bin/time -v"
elif c++ -O2 -Wall -Wextra -o "$build/peak_rss" "$here/peak_rss.cpp" 2>/dev/null; then
  rss_method="getrusage of the child (bench/peak_rss.cpp)"
else
  rss_method="polling VmHWM in /proc/<pid>/status"
fi

# peak_kib FILE: peak resident memory of pilot running FILE, in KiB, by $rss_method.
peak_kib() {
  local program=$1
  if [ "$rss_method" = "/usr/bin/time -v" ]; then
    /usr/bin/time -v "$pilot" "$program" 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
  elif [ "$rss_method" = "getrusage of the child (bench/peak_rss.cpp)" ]; then
    "$build/peak_rss" "$pilot" "$program"
  else
    "$pilot" "$program" >/dev/null &
    local pid=$! peak=0 now
    while now=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$now" ]; do
      peak=$now
    done
    wait "$pid"
    echo "$peak"
  fi
}

echo "== timing ($timer)"
w=$work
p="$pin'$pilot'"
pair "far loop" 1.5 "$p '$w/far_loop_a.pil'" "$w/far_loop_a.expected" \
  "$p '$w/far_loop_b.pil'" "$w/far_loop_b.expected"
pair "routines" 1.5 "$p '$w/routines_a.pil' < '$w/routines.answers'" "$w/routines_a.expected" \
  "$p '$w/routines_b.pil' < '$w/routines.answers'" "$w/routines_b.expected"
pair "many labels" 1.5 "$p '$w/labels_a.pil'" "$w/labels_a.expected" \
  "$p '$w/labels_b.pil'" "$w/labels_b.expected"
pair "many variables" 1.2 "$p '$w/variables_a.pil'" "$w/variables_a.expected" \
  "$p '$w/variables_b.pil'" "$w/variables_b.expected"
# The output is checked once through a file; the timed runs write to /dev/null. sed runs in
# the C locale, its fastest, whatever the caller's locale.
if check straight_output "$p '$w/straight.pil'" "$w/straight.expected"; then
  pair "straight line" 2.0 "$p '$w/straight.pil' > /dev/null" "" \
    "LC_ALL=C ${pin}sed 's/^T://' '$w/straight.pil' > /dev/null" "" \
    "$callgrind '$pilot' '$w/straight.pil' > /dev/null" \
    "LC_ALL=C $callgrind sed 's/^T://' '$w/straight.pil' > /dev/null"
else
  rows+=("$(row "straight line" - - - - - - "<= 2.0" "no (bad run)")")
  failures=$((failures + 1))
fi

pair "routines below" 1.5 "$p '$w/below_a.pil'" "$w/below_a.expected" \
  "$p '$w/below_b.pil'" "$w/below_b.expected"
pair "menu sections" 1.5 "$p '$w/menu_a.pil'" "$w/menu_a.expected" \
  "$p '$w/menu_b.pil'" "$w/menu_b.expected"
pair "label cycle" 1.5 "$p '$w/cycle_a.pil'" "$w/cycle_a.expected" \
  "$p '$w/cycle_b.pil'" "$w/cycle_b.expected"
pair "colliding labels" 1.5 "$p '$w/collide_a.pil'" "$w/collide_a.expected" \
  "$p '$w/collide_b.pil'" "$w/collide_b.expected"
pair "far places" 2.0 "$p '$w/far_a.pil'" "$w/far_a.expected" \
  "$p '$w/far_b.pil'" "$w/far_b.expected"
pair "far calls" 1.5 "$p '$w/far_calls_a.pil' < '$w/far_calls.answers'" "$w/far_calls_a.expected" \
  "$p '$w/far_calls_b.pil' < '$w/far_calls.answers'" "$w/far_calls_b.expected"
pair "shuffled blocks" 1.5 "$p '$w/block_cycle_a.pil'" "$w/block_cycle_a.expected" \
  "$p '$w/block_cycle_b.pil'" "$w/block_cycle_b.expected"

peak=$(peak_kib "$w/straight.pil")
if [ -n "$peak" ] && [ "$peak" -lt $((16 * 1024)) ]; then met=yes; else
  met=no
  failures=$((failures + 1))
fi
memory_row=$(printf '%-16s %8s %-42s %7s  %s' "peak memory" \
  "$(awk -v k="${peak:-0}" 'BEGIN { printf "%.1f MiB", k / 1024 }')" " (straight line)" "< 16 MiB" "$met")

echo
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) CPUs, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
echo "timing:  $timer"
echo "memory:  $rss_method"
if [ "$counting" -eq 1 ]; then
  echo "counts:  instructions of the whole process (callgrind), median of $counts runs;"
  echo "         a pair is judged on them where either program takes less than 50 ms"
fi
echo
row workload "time A" "time B" ratio "instr. A" "instr. B" ratio target met
echo
printf '%s\n' "${rows[@]}"
echo "$memory_row"

if [ -z "${BENCH_QUICK:-}" ]; then
  # Growth of the routines-below workload with its size: the slope of log(time) over
  # log(routines), by least squares over the sizes.
  echo "growth (routines below a main part, median of $runs runs each):"
  growth=""
  for n in 1000 2000 4000 8000 16000; do
    if ! check "growth_$n" "$p '$w/growth_$n.pil'" "$w/growth_$n.expected"; then
      failures=$((failures + 1))
      continue
    fi
    seconds=$(for ((i = 0; i < runs; i++)); do nanoseconds_of "$p '$w/growth_$n.pil'"; done | median_seconds)
    printf '  %6d routines %10.1f ms\n' "$n" "$(awk -v s="$seconds" 'BEGIN { print s * 1000 }')"
    growth="$growth $n $seconds"
  done
  echo "  exponent $(echo "$growth" | awk -f "$here/exponent.awk")"

  # Instructions a line run, by callgrind: the whole run's count, and the count less an empty
  # program's (the process starting), over the lines run. The last two have targets, judged on
  # the whole run's count over the lines their target was set on: for the counting loop, its
  # three lines a pass (its label's among them, which the jump passes behind) and its first
  # and last line, 90,003, where 60,003 run.
  if [ "$counting" -eq 1 ]; then
    empty=$(instructions_of "$callgrind '$pilot' '$w/empty.pil'")
    echo "instructions a line run (callgrind; an empty program runs $empty):"
    printf '  %-34s %8s %8s %10s %7s  %s\n' workload lines whole "less start" target met
    for workload in "count.pil - 60002 - - counting loop" \
        "type.pil - 30001 - - typing one reference" \
        "long_name.pil - 60002 - - loop on an 18-character name" \
        "match.pil match.input 60002 - - M: 19-letter near misses" \
        "match_one.pil match.input 60002 - - M: one letter" \
        "counting.pil - 60003 90003 200 counting to 30,000, then done" \
        "typing.pil - 100001 100001 300 typing 100,000 lines"; do
      read -r file input lines judged_lines target what <<<"$workload"
      command="$callgrind '$pilot' '$w/$file'"
      [ "$input" != - ] && command="$command < '$w/$input'"
      total=$(instructions_of "$command")
      whole=$((total / lines))
      met=
      if [ "$target" != - ]; then
        judged=$((total / judged_lines))
        if [ "$judged" -le "$target" ]; then met=yes; else
          met=no
          failures=$((failures + 1))
        fi
        [ "$judged_lines" != "$lines" ] && met="$met ($judged over $judged_lines lines)"
        target="<= $target"
      else
        target=
      fi
      printf '  %-34s %8d %8d %10d %7s  %s\n' "$what" "$lines" "$whole" $(((total - empty) / lines)) \
        "$target" "$met"
    done
  fi

  # The second issue: a pipe against the file, a touched file, answers and a terminal.
  echo "program, answers and output (median of $runs runs):"
  median_of() { for ((i = 0; i < runs; i++)); do nanoseconds_of "$1"; done | median_seconds; }
  from_file=$(median_of "$p '$w/far_a.pil'")
  from_pipe=$(median_of "cat '$w/far_a.pil' | $p /dev/stdin")
  if check pipe_output "cat '$w/far_a.pil' | $p /dev/stdin" "$w/far_a.expected"; then piped=right; else
    piped=WRONG
  fi
  printf '  %-34s %8.1f ms %8.1f ms  %5.2f  (output %s)\n' "far places: pipe, file" \
    "$(awk -v s="$from_pipe" 'BEGIN { print s * 1000 }')" "$(awk -v s="$from_file" 'BEGIN { print s * 1000 }')" \
    "$(awk -v a="$from_pipe" -v b="$from_file" 'BEGIN { print a / b }')" "$piped"
  touched_seconds() {
    for ((i = 0; i < runs; i++)); do python3 "$here/extra.py" touched "$pilot" "$w/touched.pil" "$1"; done |
      awk '{ print $1 * 1e9 }' | median_seconds
  }
  with_touch=$(touched_seconds 1)
  without=$(touched_seconds 0)
  printf '  %-34s %8.1f ms %8.1f ms  %5.2f\n' "64,000 lines: touched, untouched" \
    "$(awk -v s="$with_touch" 'BEGIN { print s * 1000 }')" "$(awk -v s="$without" 'BEGIN { print s * 1000 }')" \
    "$(awk -v a="$with_touch" -v b="$without" 'BEGIN { print a / b }')"
  answers_file=$(median_of "$p '$w/answers.pil' < '$w/answers.input' > /dev/null")
  answers_pipe=$(median_of "cat '$w/answers.input' | $p '$w/answers.pil' > /dev/null")
  if command -v strace >/dev/null 2>&1; then
    writes=$(strace -f -e trace=write -o "$work/strace.out" "$pilot" "$w/answers.pil" \
      <"$w/answers.input" >/dev/null 2>&1; grep -c 'write(1,' "$work/strace.out")
  else
    writes="?"
  fi
  printf '  %-34s %8.1f ms %8.1f ms  %s writes\n' "250,000 answers: from file, pipe" \
    "$(awk -v s="$answers_file" 'BEGIN { print s * 1000 }')" "$(awk -v s="$answers_pipe" 'BEGIN { print s * 1000 }')" "$writes"
  terminal_seconds=$(for ((i = 0; i < runs; i++)); do
    python3 "$here/extra.py" terminal "$pilot" -d "$w/traced.pil"; done | awk '{ print $1 * 1e9 }' | median_seconds)
  file_seconds=$(median_of "$p -d '$w/traced.pil' > '$work/traced.out'")
  printf '  %-34s %8.1f ms %8.1f ms  %5.2f\n' "225,012 traced lines: terminal, file" \
    "$(awk -v s="$terminal_seconds" 'BEGIN { print s * 1000 }')" "$(awk -v s="$file_seconds" 'BEGIN { print s * 1000 }')" \
    "$(awk -v a="$terminal_seconds" -v b="$file_seconds" 'BEGIN { print a / b }')"
fi

echo
if [ "$failures" -ne 0 ]; then
  echo "bench: $failures target(s) missed"
  exit 1
fi
echo "bench: every target met"
