// src/base/number.cpp: numbers from tokens and into text.
#include "base/number.h"

int16_t token_number(const char* text) {
  uint32_t value = 0;
  for (int i = 0; text[i] >= '0' && text[i] <= '9'; i++) {
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
  }
  return wrap16(static_cast<int32_t>(value));
}

size_t format_decimal(int64_t value, char* out) {
  // Digits are made from the magnitude as unsigned, so the most negative value needs no
  // special case.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char reversed[DECIMAL_CHARS];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = reversed[--count];
  out[length] = '\0';
  return length;
}
