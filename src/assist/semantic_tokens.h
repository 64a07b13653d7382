// src/assist/semantic_tokens.h: the parts of every line by kind, as an editor colours them:
// the instruction's letter, its conditioner, the parts of a condition, the colon, texts,
// variables, labels and routines, numbers and operators of arithmetic, remarks. Each line is
// read as the checker reads it (base's line splitter and statement cut, the scanner, and the
// checker's reading of what names a label or a variable, src/check/mentions.h); what is wrong
// with a line is the diagnostics' to say, not the colours'.
#ifndef PILOT_ASSIST_SEMANTIC_TOKENS_H
#define PILOT_ASSIST_SEMANTIC_TOKENS_H

#include <cstdint>
#include <vector>

#include "assist/lesson.h"

namespace pilot::assist {

enum class token_kind : uint8_t {
  none,         // nothing to colour: blanks, text pilot ignores, what a diagnostic marks
  instruction,  // the letter of an instruction, or of a remark's start: T, A, M, C, J, U, E
  conditioner,  // Y or N behind the letter
  colon,
  paren,      // the parentheses of a condition or of arithmetic
  operator_,  // a relational or arithmetic operator, the = of C:
  number,
  variable,
  label,    // a label line's name, the label a J: or U: names
  routine,  // the same, for a label some U: names
  text,     // a text pilot types or stores, the keywords of M:
  comment,  // a remark, the text of E: (ignored)
};

struct semantic_token {
  int64_t line = 0;       // the editor's line, from 0
  int64_t character = 0;  // in the editor's units
  int64_t length = 0;     // in the same units; a token never runs over a line's end
  token_kind kind = token_kind::none;
  bool defines = false;  // a label line's name, the variable a C: or A: creates
};

// Every token of the lesson, in order; none for a lesson that is not checked.
std::vector<semantic_token> semantic_tokens(const lesson& l, position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_SEMANTIC_TOKENS_H
