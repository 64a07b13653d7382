// Where the tests find the interpreter and, in the transcript tests, the case
// files. CMake bakes in the build's values; the environment variables
// PILOT_TEST_BINARY and PILOT_TEST_CASES_DIR override them (e.g. to try a
// sanitizer build).
#pragma once

#include <cstdlib>
#include <string>

#ifndef PILOT_BINARY
#error "PILOT_BINARY must be defined by the build"
#endif

namespace pilot::transcript {

inline std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

inline std::string pilot_binary() { return env_or("PILOT_TEST_BINARY", PILOT_BINARY); }

#ifdef PILOT_CASES_DIR
inline std::string cases_directory() { return env_or("PILOT_TEST_CASES_DIR", PILOT_CASES_DIR); }
#endif

}  // namespace pilot::transcript
