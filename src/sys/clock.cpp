// src/sys/clock.cpp: the system's clock, or the one a test sets.
#include "sys/clock.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace pilot {

std::time_t clock_now() {
  const char* set = std::getenv(CLOCK_VARIABLE);
  if (set != nullptr) {
    long long seconds = 0;
    const char* end = set + std::strlen(set);
    auto [stop, fault] = std::from_chars(set, end, seconds);
    if (fault == std::errc() && stop == end && stop != set && seconds >= 0) {
      return static_cast<std::time_t>(seconds);
    }
  }
  return std::time(nullptr);
}

}  // namespace pilot
