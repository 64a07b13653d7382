// expr/scanner.cpp: the token scanner.
#include "expr/scanner.h"

#include "core/report.h"
#include "core/state.h"
#include "expr/char_class.h"

namespace {

// The result sits in the global token, so a returned pointer shows this word only until the next
// call overwrites it.
const char* scan_token(const char* text, bool colon_words_unbounded) {
  while (is_blank(char_at(text, scan_pos))) scan_pos++;
  token_start = scan_pos;  // push back later: scan_pos = token_start
  unsigned char c = char_at(text, scan_pos);
  int length = 0;
  // Returns without moving past the end character or touching token, so further calls on the same
  // text keep giving null.
  if (is_end_char(c)) return nullptr;
  if (is_operator_char(c)) {
    token[length++] = static_cast<char>(c);
    scan_pos++;
  } else if (is_relational_char(c)) {
    token[length++] = static_cast<char>(c);
    scan_pos++;
    unsigned char second = char_at(text, scan_pos);
    // "==", "<<" and ">>" are two tokens each.
    if (is_relational_char(second) && second != c) {
      token[length++] = static_cast<char>(second);
      scan_pos++;
    }
  } else {
    // Decided by the first character alone: a colon further on in a word does not lift the limit.
    bool unbounded = colon_words_unbounded && c == ':';
    while (is_word_char(char_at(text, scan_pos))) {
      // Reached only when another word character follows a full token, so a word of exactly
      // MAX_TOKEN_CHARS still passes.
      if (length == MAX_TOKEN_CHARS) {
        if (!unbounded) {
          token[length] = '\0';
          fatal_error(ERR_NAME_TOO_LONG, token);
        }
        scan_pos++;  // the rest of the word is consumed, not kept
        continue;
      }
      token[length++] = text[scan_pos++];
    }
  }
  token[length] = '\0';
  return token;
}

}  // namespace

const char* next_token(const char* text) { return scan_token(text, false); }

const char* next_condition_token(const char* text) { return scan_token(text, true); }
