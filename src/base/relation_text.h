// src/base/relation_text.h: how a conditioner in parentheses is cut into its two sides and its
// operator, as text, before anything is evaluated.
//
// The one definition of that split and of the operators, shared by the interpreter
// (src/lang/relation.cpp, which reports what goes wrong and evaluates the sides) and the checker
// (src/check/).
#ifndef PILOT_BASE_RELATION_TEXT_H
#define PILOT_BASE_RELATION_TEXT_H

#include <string_view>
#include <vector>

#include "base/limits.h"

namespace pilot {

// What a relational operator tests. After "=" the second character is not looked at: "=<"
// and "=>" test equality, as "=" does.
enum class relation_op { unknown, equal, less, less_equal, unequal, greater, greater_equal };

// The test of an operator token ("<", ">=", ...); unknown for any other text ("><", ":x", "").
relation_op decode_relation_op(std::string_view op);

// Whether `left` `op` `right` holds; false for unknown.
inline bool relation_holds(relation_op op, int left, int right) {
  switch (op) {
    case relation_op::equal: return left == right;
    case relation_op::less: return left < right;
    case relation_op::less_equal: return left <= right;
    case relation_op::unequal: return left != right;
    case relation_op::greater: return left > right;
    case relation_op::greater_equal: return left >= right;
    case relation_op::unknown: break;
  }
  return false;
}

// One side of a relation (or its operator): tokens put together without the blanks between
// them. A condition is part of one line, so a side never holds more than a line does; it is a
// fixed buffer, since conditions are split on every pass of a loop.
struct relation_side {
  char text[MAX_LINE_CHARS + 1];
  int length = 0;

  relation_side() { text[0] = '\0'; }
  void clear() {
    length = 0;
    text[0] = '\0';
  }
  void append(const char* token) {
    while (*token != '\0' && length < MAX_LINE_CHARS) text[length++] = *token++;
    text[length] = '\0';
  }
  void drop_last() {
    if (length > 0) text[--length] = '\0';
  }
  bool empty() const { return length == 0; }
  size_t size() const { return static_cast<size_t>(length); }
  const char* c_str() const { return text; }
  char operator[](size_t i) const { return text[i]; }
  std::string_view view() const { return {text, size()}; }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view other) const { return view() == other; }
};

struct relation_split {
  // The tokens before the operator joined without the blanks between them, the operator
  // token, and the tokens after it up to one that begins with ":", joined alike and without
  // their last character (normally the closing parenthesis).
  relation_side left, op, right;
  int op_at = -1;         // where the operator token begins in the condition; -1 without one
  int left_end_at = -1;   // where the token that ended the left side begins; -1 without one
  int right_end_at = -1;  // where the ":" token that ended the right side begins; -1 without
  int dropped_at = -1;    // where the character dropped from the right side stood; -1 if none
  // Filled when asked for: where each character of `left` and `right` stands in the condition.
  std::vector<int> left_at, right_at;
  // After ERR_NAME_TOO_LONG: the word's first MAX_TOKEN_CHARS characters, and where it begins.
  char long_word[MAX_TOKEN_CHARS + 1] = {};
  int long_word_at = -1;
};

// Splits a condition text (from its "(" to the end of the operand, the colon and the
// instruction's text included). Returns 0 when it was split; ERR_BAD_RELATION when the tokens
// ran out before one that begins with "=", "<", ">", ":", "(" or ")", or, after an operator,
// before one that begins with ":"; ERR_NAME_TOO_LONG when a word read on the way (other than
// one that begins with ":") has more than MAX_TOKEN_CHARS characters. An expression alone,
// as in "(#N):", ends at its ")" and leaves `op` and `right` empty.
int split_relation_text(const char* condition, relation_split& split, bool with_positions = false);

}  // namespace pilot

#endif  // PILOT_BASE_RELATION_TEXT_H
