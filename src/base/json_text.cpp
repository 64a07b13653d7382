// src/base/json_text.cpp: JSON strings.
#include "base/json_text.h"

namespace pilot {

// Writes bytes as a quoted JSON string, with a strict UTF-8 check deciding which bytes from 0x80
// up are copied as whole sequences and which are replaced one at a time.
size_t utf8_length(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // A lead byte of 0xF5 or more comes out as 3 here, so the next line has to refuse it by its
  // value.
  size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (c >= 0xF5 || length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; k++) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = static_cast<unsigned char>(s[i + 1]);
  if (c == 0xE0 && second < 0xA0) return 0;   // overlong
  if (c == 0xED && second >= 0xA0) return 0;  // a surrogate
  if (c == 0xF0 && second < 0x90) return 0;   // overlong
  if (c == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

void append_json_string(std::string& out, std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (size_t length = utf8_length(text, i); length > 0) {
      out.append(text.substr(i, length));
      // The loop's own i++ takes the last step: a three-byte sequence adds only 2 here.
      i += length - 1;
    } else {
      out += "\\ufffd";  // a byte that is no UTF-8
    }
  }
  out += '"';
}

}  // namespace pilot
