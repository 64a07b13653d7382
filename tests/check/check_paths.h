// Where pilot-check's tests find the checker, the interpreter and the sources (test_paths.h).
#pragma once

#include <string>

#include "test_paths.h"

#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::check_test {

inline std::string pilot_binary() { return transcript::pilot_binary(); }
inline std::string check_binary() { return transcript::check_binary(); }
inline std::string source_dir() { return PILOT_SOURCE_DIR; }

}  // namespace pilot::check_test
