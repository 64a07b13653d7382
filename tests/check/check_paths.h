// Where pilot-check's tests find the checker, beside the interpreter and the sources
// (test_paths.h). CMake bakes in the build's value; PILOT_CHECK_TEST_BINARY overrides it.
#pragma once

#include <string>

#include "test_paths.h"

#ifndef PILOT_CHECK_BINARY
#error "PILOT_CHECK_BINARY must be defined by the build"
#endif
#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::check_test {

inline std::string pilot_binary() { return transcript::pilot_binary(); }
inline std::string check_binary() {
  return transcript::env_or("PILOT_CHECK_TEST_BINARY", PILOT_CHECK_BINARY);
}
inline std::string source_dir() { return PILOT_SOURCE_DIR; }

}  // namespace pilot::check_test
