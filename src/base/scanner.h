// src/base/scanner.h: cuts a text into tokens, one per call.
//
// A scanner is bound to the text it scans and keeps its own place, so scanning starts where
// one is made: `scanner s{operand};`. It never writes into the text.
//
// Tokens: an operator ("+", "-", "*", "/", "(", ")"); a relational token ("=", "<", ">", or
// two different ones of them such as "<=" or "=<"; "==" is two tokens); or a word, a run of
// 1 to MAX_TOKEN_CHARS word characters. A text ends at a NUL, line feed or carriage return.
#ifndef PILOT_BASE_SCANNER_H
#define PILOT_BASE_SCANNER_H

#include "base/limits.h"

namespace pilot {

struct scanner {
  const char* text;                      // what is scanned; only read
  int pos = 0;                           // where the next token is looked for
  int start = 0;                         // where the most recent token began, behind blanks
  char token[MAX_TOKEN_CHARS + 1] = {};  // the most recent token
  bool too_long = false;                 // the last word had more than MAX_TOKEN_CHARS

  // The most recent token (or the end of the text) was found at `scanned_from` and ended at
  // `scanned_to`: a token pushed back and taken again, or the end met again, is not scanned
  // again.
  int scanned_from = -1;
  int scanned_to = 0;
  bool scanned_as_condition = false;
  bool scanned_end = false;

  explicit scanner(const char* scanned) : text(scanned) {}
};

// Scans the token at s.pos (what next_token and next_condition_token do when the token is
// not the one just pushed back).
const char* scan_token(scanner& s, bool as_condition);

// The next token (s.token), or null when none is left. A word of more than MAX_TOKEN_CHARS
// characters also gives null, with s.too_long set and its first MAX_TOKEN_CHARS characters in
// s.token: for the interpreter that is fatal error 10.
inline const char* next_token(scanner& s) {
  if (s.pos == s.scanned_from && !s.scanned_as_condition) {
    s.pos = s.scanned_to;  // the token pushed back, still in s.token
    return s.scanned_end ? nullptr : s.token;
  }
  return scan_token(s, false);
}

// As next_token, but a word that begins with ':' is never too long: it is taken whole and its
// first MAX_TOKEN_CHARS characters stand for it. Conditions read the instruction's text behind
// their colon this way, so that text cannot end the run.
inline const char* next_condition_token(scanner& s) {
  if (s.pos == s.scanned_from && s.scanned_as_condition) {
    s.pos = s.scanned_to;
    return s.scanned_end ? nullptr : s.token;
  }
  return scan_token(s, true);
}

// Makes the next call return the most recent token again.
inline void push_back(scanner& s) { s.pos = s.start; }

}  // namespace pilot

#endif  // PILOT_BASE_SCANNER_H
