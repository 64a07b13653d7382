// Where pilot-check's tests find the two commands and the sources. CMake bakes in the
// build's values; PILOT_CHECK_TEST_BINARY and PILOT_TEST_BINARY override them.
#pragma once

#include <cstdlib>
#include <string>

#ifndef PILOT_BINARY
#error "PILOT_BINARY must be defined by the build"
#endif
#ifndef PILOT_CHECK_BINARY
#error "PILOT_CHECK_BINARY must be defined by the build"
#endif
#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace check_test {

inline std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

inline std::string pilot_binary() { return env_or("PILOT_TEST_BINARY", PILOT_BINARY); }
inline std::string check_binary() { return env_or("PILOT_CHECK_TEST_BINARY", PILOT_CHECK_BINARY); }
inline std::string source_dir() { return PILOT_SOURCE_DIR; }

}  // namespace check_test
