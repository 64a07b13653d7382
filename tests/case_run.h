// tests/case_run.h: one case of a case file run as a user would run it: its files in a fresh
// folder, its tool with its arguments and standard input, and pilot-check on its program when
// the case gives the checker's verdict too.
#pragma once

#include <string>

#include "case_file.h"

namespace pilot::transcript {

// Runs `c` with the built tools (test_paths.h). Returns "" when the tool printed exactly the
// expected bytes and ended with the expected status (and pilot-check likewise, for a case
// with "--- check"); otherwise every difference, with the command lines.
std::string run_case(const test_case& c);

}  // namespace pilot::transcript
