// fuzz/finding.h: what a fuzz harness found, reported as libFuzzer expects a finding: a line
// on standard error naming the target, then an abort, so the fuzzer keeps the input and stops.
#ifndef PILOT_FUZZ_FINDING_H
#define PILOT_FUZZ_FINDING_H

namespace pilot::fuzz {

[[noreturn]] void report_finding(const char* what);

inline void check(bool ok, const char* what) {
  if (!ok) report_finding(what);
}

}  // namespace pilot::fuzz

#endif  // PILOT_FUZZ_FINDING_H
