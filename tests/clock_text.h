// tests/clock_text.h: a time a test sets on the clock, as text, worked out here by the C library
// and not by the code under test, so that an expectation follows the clock and names no year.
#ifndef PILOT_TESTS_CLOCK_TEXT_H
#define PILOT_TESTS_CLOCK_TEXT_H

#include <ctime>
#include <string>

namespace pilot {

// `when` in UTC, as strftime writes `format`.
inline std::string utc_text(std::time_t when, const char* format) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[64];
  size_t n = std::strftime(text, sizeof text, format, &utc);
  return std::string(text, n);
}

}  // namespace pilot

#endif  // PILOT_TESTS_CLOCK_TEXT_H
