// src/lang/relation.cpp: relational conditions.
#include "lang/relation.h"

#include "base/limits.h"
#include "base/scanner.h"
#include "lang/eval.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace {

bool ends_left_side(char c) {
  return c == '=' || c == '<' || c == '>' || c == ':' || c == '(' || c == ')';
}

// One side of a relation: tokens put together without the blanks between them. The
// condition is part of one line, so a side never holds more than a line does.
struct side_text {
  char text[MAX_LINE_CHARS + 1];
  int length = 0;

  side_text() { text[0] = '\0'; }

  void append(const char* token) {
    while (*token != '\0' && length < MAX_LINE_CHARS) text[length++] = *token++;
    text[length] = '\0';
  }
  void drop_last() {
    if (length > 0) text[--length] = '\0';
  }
};

struct relation_parts {
  side_text left;
  char op[MAX_TOKEN_CHARS + 1] = {};  // the token that ended the left side, or empty
  side_text right;
};

// Splits as split_relation does (see there), into fixed buffers: conditions are evaluated
// on every pass of a loop, and strings would cost an allocation or a copy each.
bool split_into(run_state& run, const char* condition, relation_parts& parts) {
  scanner s{condition};
  if (take_condition_token(run, s) == nullptr) {  // the opening parenthesis
    return report_error(run, ERR_BAD_RELATION, nullptr);
  }
  const char* t;
  while ((t = take_condition_token(run, s)) != nullptr && !ends_left_side(t[0])) {
    parts.left.append(t);
  }
  if (run.stopped()) return false;
  if (t == nullptr) return report_error(run, ERR_BAD_RELATION, nullptr);
  if (t[0] == '(' || t[0] == ')') return true;  // an expression alone
  for (int i = 0; t[i] != '\0'; i++) parts.op[i] = t[i];  // a token fits
  while ((t = take_condition_token(run, s)) != nullptr && t[0] != ':') parts.right.append(t);
  if (run.stopped()) return false;
  // Normally this drops the closing parenthesis.
  parts.right.drop_last();
  if (t == nullptr) return report_error(run, ERR_BAD_RELATION, nullptr);
  return true;
}

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const side_text& side, int16_t& value) {
  scanner s{side.text};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  relation_parts parts;
  bool split = split_into(run, condition, parts);
  left.assign(parts.left.text, static_cast<size_t>(parts.left.length));
  op.assign(parts.op);
  right.assign(parts.right.text, static_cast<size_t>(parts.right.length));
  return split;
}

int eval_relation(run_state& run, const char* condition) {
  relation_parts parts;
  if (!split_into(run, condition, parts)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, parts.left, lv)) return 0;
  const char* op = parts.op;
  if (op[0] == '\0' && parts.right.length == 0) return lv != 0 ? 1 : 0;
  if (!eval_side(run, parts.right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op[0] == '<' && op[1] == '\0') return lv < rv;
  if (op[0] == '<' && op[1] == '=') return lv <= rv;
  if (op[0] == '<' && op[1] == '>') return lv != rv;
  if (op[0] == '>' && op[1] == '\0') return lv > rv;
  if (op[0] == '>' && op[1] == '=') return lv >= rv;
  report_error(run, ERR_BAD_RELOP, op);
  return 0;
}
