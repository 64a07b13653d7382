// src/base/scanner.cpp: the token scanner.
#include "base/scanner.h"

#include <array>
#include <cstring>

#include "base/char_class.h"

namespace pilot {

namespace {

// Each byte's class, looked up once per byte: the tests of char_class.h, made into a table.
enum byte_class : unsigned char { BLANK, END, OPERATOR, RELATIONAL, WORD };

std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; c++) {
    unsigned char b = static_cast<unsigned char>(c);
    classes[static_cast<size_t>(c)] = is_blank(b)             ? BLANK
                                      : is_end_char(b)        ? END
                                      : is_operator_char(b)   ? OPERATOR
                                      : is_relational_char(b) ? RELATIONAL
                                                              : WORD;
  }
  return classes;
}

const std::array<unsigned char, 256> CLASSES = make_classes();

// The end of a token that stays in s.token, for taking it again after a push_back.
const char* scanned(scanner& s, int end, bool as_condition) {
  s.pos = end;
  s.scanned_from = s.start;
  s.scanned_to = end;
  s.scanned_as_condition = as_condition;
  s.scanned_end = false;
  return s.token;
}

}  // namespace

const char* scan_token(scanner& s, bool colon_words_unbounded) {
  s.scanned_from = -1;
  const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text);
  int pos = s.pos;
  while (CLASSES[text[pos]] == BLANK) pos++;
  s.start = pos;
  s.too_long = false;
  unsigned char c = text[pos];
  switch (CLASSES[c]) {
    case END:
      s.token[0] = '\0';
      scanned(s, pos, colon_words_unbounded);
      s.scanned_end = true;  // met again at once, as the evaluator's levels do
      return nullptr;
    case OPERATOR:
      s.token[0] = static_cast<char>(c);
      s.token[1] = '\0';
      return scanned(s, pos + 1, colon_words_unbounded);
    case RELATIONAL: {
      s.token[0] = static_cast<char>(c);
      unsigned char second = text[pos + 1];
      // "==", "<<" and ">>" are two tokens each.
      if (CLASSES[second] == RELATIONAL && second != c) {
        s.token[1] = static_cast<char>(second);
        s.token[2] = '\0';
        return scanned(s, pos + 2, colon_words_unbounded);
      }
      s.token[1] = '\0';
      return scanned(s, pos + 1, colon_words_unbounded);
    }
    default: break;
  }
  int begin = pos;
  while (CLASSES[text[pos]] == WORD) pos++;
  int length = pos - begin;
  if (length > MAX_TOKEN_CHARS) {
    std::memcpy(s.token, text + begin, MAX_TOKEN_CHARS);
    s.token[MAX_TOKEN_CHARS] = '\0';
    if (!(colon_words_unbounded && c == ':')) {
      s.too_long = true;
      s.pos = begin + MAX_TOKEN_CHARS;  // where the word became too long
      return nullptr;
    }
    return scanned(s, pos, colon_words_unbounded);  // the rest of the word is not kept
  }
  std::memcpy(s.token, text + begin, static_cast<size_t>(length));
  s.token[length] = '\0';
  return scanned(s, pos, colon_words_unbounded);
}

}  // namespace pilot
