// src/tester/escapes.cpp: the escapes of a scenario file, both ways.
#include "tester/escapes.h"

#include "base/char_class.h"
#include "sys/visible_text.h"

namespace pilot::tester {

namespace {

// One byte as the scenario file writes it in the middle of a line.
void append_byte(std::string& out, unsigned char c) {
  if (c == '\\') {
    out += "\\\\";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c == '\n') {
    out += "\\n";
  } else if (is_hidden_byte(c)) {
    append_hex_byte(out, c);
  } else {
    out += static_cast<char>(c);
  }
}

// Escapes a text. With `end_visible`, a blank or tab at its end is written visibly; with
// `both_ends`, one at its start too (the value of a statement line loses its leading blanks).
std::string encode(std::string_view text, bool end_visible, bool both_ends) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool at_end = (end_visible && i + 1 == text.size()) || (both_ends && i == 0);
    if (at_end && c == ' ') {
      out += "\\s";
    } else if (at_end && c == '\t') {
      out += "\\t";
    } else {
      append_byte(out, c);
    }
  }
  return out;
}

}  // namespace

std::string decode_escapes(std::string_view text, bool line_end_escape, std::string& into,
                           bool* no_line_feed) {
  if (no_line_feed != nullptr) *no_line_feed = false;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c != '\\') {
      into += c;
      continue;
    }
    if (i + 1 == text.size()) {
      if (!line_end_escape) {
        return "a backslash at the end of the line (write \\\\ for a backslash)";
      }
      if (no_line_feed != nullptr) *no_line_feed = true;
      return "";
    }
    char e = text[++i];
    switch (e) {
      case '\\': into += '\\'; break;
      case 's': into += ' '; break;
      case 't': into += '\t'; break;
      case 'r': into += '\r'; break;
      case 'n': into += '\n'; break;
      case 'x': {
        int high = i + 1 < text.size() ? hex_digit_value(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hex_digit_value(text[i + 2]) : -1;
        if (high < 0 || low < 0) return "\\x needs two hex digits, as in \\x09";
        into += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return "unknown escape \\" + visible(std::string_view(&e, 1)) +
               " (the escapes are \\\\ \\s \\t \\r \\n \\xNN; write \\\\ for a backslash)";
    }
  }
  return "";
}

std::string encode_output_line(std::string_view line, bool line_feed) {
  // Before the backslash that ends a line without a line feed, a blank is no longer last.
  std::string out = encode(line, line_feed, false);
  if (!line_feed) out += '\\';
  return out;
}

std::string encode_value(std::string_view value) { return encode(value, true, true); }

}  // namespace pilot::tester
