// Where the tests find the tools and, in the case runner, the transcript case files. CMake
// bakes in the build's values; the environment variables PILOT_TEST_BINARY (pilot),
// PILOT_CHECK_TEST_BINARY (pilot-check), PILOT_TESTER_TEST_BINARY (pilot-test) and
// PILOT_TEST_CASES_DIR override them (e.g. to try a sanitizer build).
#pragma once

#include <cstdlib>
#include <string>

#if !defined(PILOT_BINARY) || !defined(PILOT_CHECK_BINARY) || !defined(PILOT_TESTER_BINARY)
#error "PILOT_BINARY, PILOT_CHECK_BINARY and PILOT_TESTER_BINARY must be defined by the build"
#endif

namespace pilot::transcript {

inline std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

inline std::string pilot_binary() { return env_or("PILOT_TEST_BINARY", PILOT_BINARY); }
inline std::string check_binary() { return env_or("PILOT_CHECK_TEST_BINARY", PILOT_CHECK_BINARY); }
inline std::string tester_binary() {
  return env_or("PILOT_TESTER_TEST_BINARY", PILOT_TESTER_BINARY);
}

#ifdef PILOT_CASES_DIR
inline std::string cases_directory() { return env_or("PILOT_TEST_CASES_DIR", PILOT_CASES_DIR); }
#endif

}  // namespace pilot::transcript
