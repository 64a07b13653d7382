// src/base/limits.h: the sizes the language fixes, named once.
#ifndef PILOT_BASE_LIMITS_H
#define PILOT_BASE_LIMITS_H

#include <cstdint>

namespace pilot {

constexpr int MAX_LINE_CHARS = 255;    // one read of the program file yields at most this
constexpr int MAX_TOKEN_CHARS = 19;    // longest word the scanner delivers
constexpr int MAX_NAME_CHARS = 19;     // a variable's name, sigil included
constexpr int MAX_TEXT_CHARS = 255;    // a variable's text, and an answer
constexpr int MAX_ROUTINE_DEPTH = 10;  // routine calls open at once
constexpr int LABEL_DUMP_CHARS = 20;   // label names are shown cut to this width
constexpr int SYMBOL_DUMP_CHARS = 20;  // variable names are shown padded to this width
constexpr int MAX_USAGE_STATUS = 255;  // exit statuses above this would wrap round

// Line numbers are counted wider than 16 bits, so programs of any practical length
// report their true line numbers.
using line_no = int64_t;

}  // namespace pilot

#endif  // PILOT_BASE_LIMITS_H
