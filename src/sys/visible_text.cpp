// src/sys/visible_text.cpp: hidden bytes written out.
#include "sys/visible_text.h"

namespace pilot {

void append_hex_byte(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  // The high four bits, then the low four: 0x1b gives 1 and b. An unsigned byte keeps both indexes
  // within 0 to 15.
  out += digits[c >> 4];
  out += digits[c & 0xF];
}

void append_visible(std::string& out, std::string_view text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (is_hidden_byte(c)) {
      append_hex_byte(out, c);
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 stays whole.
      out += ch;
    }
  }
}

std::string visible(std::string_view text) {
  std::string out;
  append_visible(out, text);
  return out;
}

}  // namespace pilot
