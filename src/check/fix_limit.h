// src/check/fix_limit.h: how long a fix may make a line: no longer than pilot reads it whole.
#ifndef PILOT_CHECK_FIX_LIMIT_H
#define PILOT_CHECK_FIX_LIMIT_H

#include <cstddef>
#include <string_view>

#include "base/limits.h"

namespace pilot::check {

// The most bytes a line may hold, its line end not counted, before pilot cuts it: no fix
// makes a line longer than this, nor changes a line that already is.
constexpr size_t MAX_FIXED_LINE_BYTES = MAX_LINE_CHARS - 1;

// Whether `line` with `count` bytes from `at` replaced by `text` (which may hold line feeds,
// breaking the line) stays within MAX_FIXED_LINE_BYTES, each line it becomes.
bool fix_fits(std::string_view line, size_t at, size_t count, std::string_view text);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FIX_LIMIT_H
