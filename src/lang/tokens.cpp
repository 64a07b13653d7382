// src/lang/tokens.cpp: the scanner's too-long word as a fatal report.
#include "lang/tokens.h"

#include "state/report.h"

namespace pilot {

const char* report_too_long(run_state& run, const scanner& s) {
  if (s.too_long) report_fatal(run, ERR_NAME_TOO_LONG, s.token);
  return nullptr;
}

}  // namespace pilot
