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
  // special case. They are written from the back, once their count is known.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = value < 0 ? 1 : 0;
  if (value < 0) out[0] = '-';
  size_t digits = 1;
  for (uint64_t rest = magnitude; rest >= 10; rest /= 10) digits++;
  length += digits;
  out[length] = '\0';
  char* p = out + length;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return length;
}
