// src/base/number.cpp: numbers from tokens and into text.
#include "base/number.h"

#include <charconv>

namespace pilot {

// Turns digits into signed 16-bit numbers and 64-bit values into text; read_number_answer checks
// the whole text first, then leaves the reduction to token_number.
int16_t token_number(const char* text) {
  uint32_t value = 0;
  for (int i = 0; text[i] >= '0' && text[i] <= '9'; i++) {
    // Masked at each digit, so value * 10 + 9 is at most 655359 and cannot overflow.
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
  }
  return wrap16(static_cast<int32_t>(value));
}

bool read_number_answer(const char* text, int16_t& value) {
  bool negative = text[0] == '-';
  const char* digits = negative ? text + 1 : text;
  for (const char* p = digits; *p != '\0'; p++) {
    if (*p < '0' || *p > '9') return false;
  }
  int16_t magnitude = token_number(digits);
  // For "-32768" the magnitude is already -32768; negated as an int it is 32768, which wraps back.
  value = wrap16(negative ? -magnitude : magnitude);
  return true;
}

size_t format_decimal(int64_t value, char* out) {
  char* end = std::to_chars(out, out + DECIMAL_CHARS - 1, value).ptr;  // room for any value
  *end = '\0';
  return static_cast<size_t>(end - out);
}

}  // namespace pilot
