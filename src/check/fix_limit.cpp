// src/check/fix_limit.cpp: a fixed line held to the length pilot reads whole.
#include "check/fix_limit.h"

#include <algorithm>
#include <string>

namespace pilot::check {

bool fix_fits(std::string_view line, size_t at, size_t count, std::string_view text) {
  if (line.size() > MAX_FIXED_LINE_BYTES || at > line.size()) return false;
  std::string fixed(line);
  fixed.replace(at, std::min(count, line.size() - at), text);
  for (size_t from = 0;;) {
    size_t feed = fixed.find('\n', from);
    size_t end = feed == std::string::npos ? fixed.size() : feed;
    if (end - from > MAX_FIXED_LINE_BYTES) return false;
    if (feed == std::string::npos) return true;
    from = feed + 1;
  }
}

}  // namespace pilot::check
