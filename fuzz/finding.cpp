// fuzz/finding.cpp: a finding reported under the target's own name.
#include "finding.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pilot::fuzz {

void report_finding(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::abort();
}

}  // namespace pilot::fuzz
