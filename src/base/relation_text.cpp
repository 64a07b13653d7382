// src/base/relation_text.cpp: the split of a relational condition.
#include "base/relation_text.h"

#include <cstring>

#include "base/errors.h"
#include "base/scanner.h"

namespace pilot {

namespace {

// Cuts a condition into left side, operator and right side in one pass over the scanner's tokens,
// and maps operator text to its test. split_relation_text clears the split, skips the first token,
// then gathers tokens through append, which records positions as well when asked to. A missing
// token means either the end of the text or a word too long, which s.too_long tells apart.
bool ends_left_side(char c) { return c != '\0' && std::strchr("=<>:()", c) != nullptr; }

void append(relation_side& side, std::vector<int>* at, const scanner& s, const char* token) {
  side.append(token);
  if (at == nullptr) return;
  for (size_t i = 0; token[i] != '\0'; i++) at->push_back(s.start + static_cast<int>(i));
}

int too_long(relation_split& split, const scanner& s) {
  std::memcpy(split.long_word, s.token, sizeof split.long_word);
  split.long_word_at = s.start;
  return ERR_NAME_TOO_LONG;
}

}  // namespace

relation_op decode_relation_op(std::string_view op) {
  if (op.empty()) return relation_op::unknown;
  if (op[0] == '=') return relation_op::equal;
  if (op == "<") return relation_op::less;
  if (op == "<=") return relation_op::less_equal;
  if (op == "<>") return relation_op::unequal;
  if (op == ">") return relation_op::greater;
  if (op == ">=") return relation_op::greater_equal;
  return relation_op::unknown;
}

int split_relation_text(const char* condition, relation_split& split, bool with_positions) {
  split.left.clear();
  split.op.clear();
  split.right.clear();
  std::vector<int>* left_at = with_positions ? &split.left_at : nullptr;
  std::vector<int>* right_at = with_positions ? &split.right_at : nullptr;
  split.left_at.clear();
  split.right_at.clear();
  scanner s{condition};
  if (next_condition_token(s) == nullptr) {  // the opening parenthesis
    return s.too_long ? too_long(split, s) : ERR_BAD_RELATION;
  }
  const char* t;
  while ((t = next_condition_token(s)) != nullptr && !ends_left_side(t[0])) {
    append(split.left, left_at, s, t);
  }
  if (t == nullptr) return s.too_long ? too_long(split, s) : ERR_BAD_RELATION;
  split.left_end_at = s.start;
  // For "(#N):" the left side is "#N", and op and right stay empty.
  if (t[0] == '(' || t[0] == ')') return 0;  // an expression alone
  // A token that begins with ":" gets here too; decode_relation_op gives unknown for it.
  split.op.append(t);
  split.op_at = s.start;
  int last_at = -1;  // where the last character of the right side stands
  while ((t = next_condition_token(s)) != nullptr && t[0] != ':') {
    append(split.right, right_at, s, t);
    last_at = s.pos - 1;  // the scanner stands right behind the token, which it took whole
  }
  if (t == nullptr && s.too_long) return too_long(split, s);
  // Normally this drops the closing parenthesis.
  if (!split.right.empty()) {
    // In "(#A=5):" the right side is gathered as "5)" and becomes "5"; dropped_at is 5 and
    // right_end_at 6.
    split.right.drop_last();
    split.dropped_at = last_at;
    if (right_at != nullptr) right_at->pop_back();
  }
  // Tested after the drop, so the right side has lost its last character even when no ":" token
  // followed.
  if (t == nullptr) return ERR_BAD_RELATION;
  split.right_end_at = s.start;
  return 0;
}

}  // namespace pilot
