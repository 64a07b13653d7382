// Where pilot-check's tests find the checker, the interpreter and the sources (test_paths.h),
// and the one way the tests run them (child_process.h).
#pragma once

#include <string>

#include "child_process.h"
#include "test_paths.h"

#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::check_test {

using transcript::run_tool;
using transcript::tool_run;

inline std::string pilot_binary() { return transcript::pilot_binary(); }
inline std::string check_binary() { return transcript::check_binary(); }
inline std::string source_dir() { return PILOT_SOURCE_DIR; }

}  // namespace pilot::check_test
