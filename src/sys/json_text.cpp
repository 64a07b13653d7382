// src/sys/json_text.cpp: JSON strings.
#include "sys/json_text.h"

#include "sys/utf8.h"

namespace pilot {

void append_json_string(std::string& out, std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      // Each continue goes on to the next byte of the text, past the tests below the switch.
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
    } else if (size_t length = utf8_sequence_length(text, i); length > 0) {
      out.append(text.substr(i, length));
      // The loop's own i++ takes the last step: a three-byte sequence adds 2 here.
      i += length - 1;
    } else {
      // Only this byte is replaced; the next is tried afresh.
      out += "\\ufffd";  // a byte that is no UTF-8
    }
  }
  out += '"';
}

}  // namespace pilot
