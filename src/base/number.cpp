// src/base/number.cpp: numbers from tokens and into text.
#include "base/number.h"

namespace pilot {

int16_t token_number(const char* text) {
  uint32_t value = 0;
  for (int i = 0; text[i] >= '0' && text[i] <= '9'; i++) {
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
  value = wrap16(negative ? -magnitude : magnitude);
  return true;
}

namespace {

// "00" to "99": two digits are written a step.
struct digit_pairs {
  char pairs[200];
  constexpr digit_pairs() : pairs() {
    for (int n = 0; n < 100; n++) {
      pairs[2 * n] = static_cast<char>('0' + n / 10);
      pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
  }
};
constexpr digit_pairs DIGIT_PAIRS;

size_t digit_count(uint64_t magnitude) {
  size_t digits = 1;
  for (; magnitude >= 10000; magnitude /= 10000) digits += 4;
  if (magnitude >= 1000) return digits + 3;
  if (magnitude >= 100) return digits + 2;
  return magnitude >= 10 ? digits + 1 : digits;
}

}  // namespace

size_t format_decimal(int64_t value, char* out) {
  // Digits are made from the magnitude as unsigned, so the most negative value needs no
  // special case. They are written from the back, once their count is known.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = value < 0 ? 1 : 0;
  if (value < 0) out[0] = '-';
  length += digit_count(magnitude);
  out[length] = '\0';
  char* p = out + length;
  while (magnitude >= 100) {
    const char* pair = DIGIT_PAIRS.pairs + 2 * (magnitude % 100);
    magnitude /= 100;
    *--p = pair[1];
    *--p = pair[0];
  }
  if (magnitude >= 10) {
    const char* pair = DIGIT_PAIRS.pairs + 2 * magnitude;
    *--p = pair[1];
    *--p = pair[0];
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  return length;
}

}  // namespace pilot
