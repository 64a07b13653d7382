// src/base/scanner.cpp: the token scanner.
#include "base/scanner.h"

#include "base/char_class.h"

namespace {

const char* scan_token(scanner& s, bool colon_words_unbounded) {
  while (is_blank(char_at(s.text, s.pos))) s.pos++;
  s.start = s.pos;
  s.too_long = false;
  unsigned char c = char_at(s.text, s.pos);
  int length = 0;
  if (is_end_char(c)) {
    s.token[0] = '\0';
    return nullptr;
  }
  if (is_operator_char(c)) {
    s.token[length++] = static_cast<char>(c);
    s.pos++;
  } else if (is_relational_char(c)) {
    s.token[length++] = static_cast<char>(c);
    s.pos++;
    unsigned char second = char_at(s.text, s.pos);
    // "==", "<<" and ">>" are two tokens each.
    if (is_relational_char(second) && second != c) {
      s.token[length++] = static_cast<char>(second);
      s.pos++;
    }
  } else {
    bool unbounded = colon_words_unbounded && c == ':';
    while (is_word_char(char_at(s.text, s.pos))) {
      if (length == MAX_TOKEN_CHARS) {
        if (!unbounded) {
          s.token[length] = '\0';
          s.too_long = true;
          return nullptr;
        }
        s.pos++;  // the rest of the word is consumed, not kept
        continue;
      }
      s.token[length++] = s.text[s.pos++];
    }
  }
  s.token[length] = '\0';
  return s.token;
}

}  // namespace

const char* next_token(scanner& s) { return scan_token(s, false); }

const char* next_condition_token(scanner& s) { return scan_token(s, true); }
