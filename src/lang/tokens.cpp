// src/lang/tokens.cpp: the scanner's too-long word as a fatal report.
#include "lang/tokens.h"

#include "state/report.h"

namespace {

const char* checked(run_state& run, scanner& s, const char* token) {
  if (token == nullptr && s.too_long) report_fatal(run, ERR_NAME_TOO_LONG, s.token);
  return token;
}

}  // namespace

const char* take_token(run_state& run, scanner& s) { return checked(run, s, next_token(s)); }

const char* take_condition_token(run_state& run, scanner& s) {
  return checked(run, s, next_condition_token(s));
}
