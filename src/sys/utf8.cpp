// src/sys/utf8.cpp: UTF-8 sequences checked byte by byte, the ranges each byte may take.
#include "sys/utf8.h"

namespace pilot {

namespace {

// A sequence as its lead byte begins it: its length, and the range of its second byte (the
// others are continuation bytes, 0x80 to 0xBF); length 0 for a byte that begins none.
struct sequence_start {
  size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
};

sequence_start start_of(unsigned char lead) {
  if (lead < 0x80) return {1};
  if (lead >= 0xC2 && lead <= 0xDF) return {2};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};  // no overlong form
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogate
  if (lead >= 0xE1 && lead <= 0xEF) return {3};
  if (lead == 0xF0) return {4, 0x90, 0xBF};  // no overlong form
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing past U+10FFFF
  if (lead >= 0xF1 && lead <= 0xF3) return {4};
  return {};
}

// How many bytes from `at` are a valid sequence or the start of one (at most its length).
size_t valid_bytes(std::string_view text, size_t at, const sequence_start& s) {
  size_t n = 1;
  while (n < s.length && at + n < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[at + n]);
    unsigned char low = n == 1 ? s.second_low : 0x80;
    unsigned char high = n == 1 ? s.second_high : 0xBF;
    if (c < low || c > high) break;
    n++;
  }
  return n;
}

}  // namespace

size_t utf8_sequence_length(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  sequence_start s = start_of(static_cast<unsigned char>(text[at]));
  if (s.length == 0) return 0;
  return valid_bytes(text, at, s) == s.length ? s.length : 0;
}

size_t utf8_char_bytes(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  sequence_start s = start_of(static_cast<unsigned char>(text[at]));
  return s.length == 0 ? 1 : valid_bytes(text, at, s);
}

size_t utf8_bytes_missing(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  sequence_start s = start_of(static_cast<unsigned char>(text[at]));
  if (s.length == 0) return 0;
  size_t n = valid_bytes(text, at, s);
  return n < s.length && at + n == text.size() ? s.length - n : 0;
}

bool begins_utf8_char(std::string_view text, size_t at) {
  size_t i = 0;
  while (i < at && i < text.size()) i += utf8_char_bytes(text, i);
  return i == at;
}

size_t count_utf8_chars(std::string_view text, size_t count) {
  size_t chars = 0;
  for (size_t at = 0; at < count && at < text.size(); at += utf8_char_bytes(text, at)) chars++;
  return chars;
}

}  // namespace pilot
