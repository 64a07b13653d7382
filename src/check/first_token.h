// src/check/first_token.h: the first token of an instruction's text, as A: and C: take it.
#ifndef PILOT_CHECK_FIRST_TOKEN_H
#define PILOT_CHECK_FIRST_TOKEN_H

#include <string>

namespace pilot::check {

struct first_token {
  bool present = false;   // some token (or a word too long) stands there
  bool too_long = false;  // a word of more than MAX_TOKEN_CHARS: the run ends
  std::string text;       // the token, or the word's first MAX_TOKEN_CHARS characters
  int at = 0;             // where it begins in the text
  int end = 0;            // where the scanner stands behind it
};

first_token read_first_token(const char* text);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FIRST_TOKEN_H
