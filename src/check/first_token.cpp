// src/check/first_token.cpp: the first token of an instruction's text, by base's scanner.
#include "check/first_token.h"

#include "base/scanner.h"

namespace pilot::check {

first_token read_first_token(const char* text) {
  first_token first;
  scanner s{text};
  const char* t = next_token(s);
  first.at = s.start;
  first.end = s.pos;
  if (t == nullptr && !s.too_long) return first;
  first.present = true;
  first.too_long = s.too_long;
  first.text = s.token;
  return first;
}

}  // namespace pilot::check
