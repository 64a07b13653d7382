// src/base/char_class.h: the classes of bytes that decide how a text is cut into tokens.
//
// Every byte is taken unsigned. A blank is a space or a tab only; bytes of 128 and above are
// word characters.
#ifndef PILOT_BASE_CHAR_CLASS_H
#define PILOT_BASE_CHAR_CLASS_H

namespace pilot {

inline unsigned char char_at(const char* s, int i) { return static_cast<unsigned char>(s[i]); }
inline bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
inline bool is_end_char(unsigned char c) { return c == '\0' || c == '\n' || c == '\r'; }
inline bool is_operator_char(unsigned char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}
inline bool is_relational_char(unsigned char c) { return c == '=' || c == '<' || c == '>'; }
// Everything else, ':' and bytes of 128 and above included, is part of a word.
inline bool is_word_char(unsigned char c) {
  return !is_blank(c) && !is_end_char(c) && !is_operator_char(c) && !is_relational_char(c);
}
inline bool is_sigil(unsigned char c) { return c == '$' || c == '#'; }
inline bool is_ascii_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// The characters of a variable name inside a text: ASCII letters, digits and "_".
inline bool is_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The value of a hexadecimal digit, either case; -1 for any other byte.
inline int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace pilot

#endif  // PILOT_BASE_CHAR_CLASS_H
