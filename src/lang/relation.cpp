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
// on every pass of a loop, and strings would cost an allocation or a copy each. With `quiet`
// nothing is reported and nothing stops the run: a condition that would be is refused.
bool split_into(run_state& run, const char* condition, relation_parts& parts, bool quiet) {
  scanner s{condition};
  auto take = [&]() -> const char* {
    return quiet ? next_condition_token(s) : take_condition_token(run, s);
  };
  auto refuse = [&]() { return quiet ? false : report_error(run, ERR_BAD_RELATION, nullptr); };
  if (take() == nullptr) return refuse();  // the opening parenthesis
  const char* t;
  while ((t = take()) != nullptr && !ends_left_side(t[0])) parts.left.append(t);
  if (run.stopped() || s.too_long) return false;
  if (t == nullptr) return refuse();
  if (t[0] == '(' || t[0] == ')') return true;            // an expression alone
  for (int i = 0; t[i] != '\0'; i++) parts.op[i] = t[i];  // a token fits
  while ((t = take()) != nullptr && t[0] != ':') parts.right.append(t);
  if (run.stopped() || s.too_long) return false;
  // Normally this drops the closing parenthesis.
  parts.right.drop_last();
  if (t == nullptr) return refuse();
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
  bool split = split_into(run, condition, parts, false);
  left.assign(parts.left.text, static_cast<size_t>(parts.left.length));
  op.assign(parts.op);
  right.assign(parts.right.text, static_cast<size_t>(parts.right.length));
  return split;
}

int eval_relation(run_state& run, const char* condition) {
  relation_parts parts;
  if (!split_into(run, condition, parts, false)) return 0;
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

bool plan_relation(run_state& run, const char* condition, relation_plan& plan) {
  relation_parts parts;
  if (!split_into(run, condition, parts, true) || parts.op[0] == '\0') return false;
  const char* op = parts.op;
  // The operators eval_relation knows; any other is reported there.
  if (op[0] == '=') {
    plan.op = relation_plan::EQUAL;
  } else if (op[0] == '<') {
    plan.op = op[1] == '\0'  ? relation_plan::LESS
              : op[1] == '=' ? relation_plan::LESS_EQUAL
              : op[1] == '>' ? relation_plan::UNEQUAL
                             : relation_plan::NONE;
  } else if (op[0] == '>') {
    plan.op = op[1] == '\0'  ? relation_plan::GREATER
              : op[1] == '=' ? relation_plan::GREATER_EQUAL
                             : relation_plan::NONE;
  } else {
    plan.op = relation_plan::NONE;
  }
  if (plan.op == relation_plan::NONE) return false;
  scanner left{parts.left.text};
  scanner right{parts.right.text};
  return plan_expression(run.symbols, left, plan.left) &&
         plan_expression(run.symbols, right, plan.right);
}

bool run_relation_plan(const relation_plan& plan, int& holds) {
  int16_t lv, rv;
  if (!run_expr_plan(plan.left, lv) || !run_expr_plan(plan.right, rv)) return false;
  switch (plan.op) {
    case relation_plan::EQUAL: holds = lv == rv; break;
    case relation_plan::LESS: holds = lv < rv; break;
    case relation_plan::LESS_EQUAL: holds = lv <= rv; break;
    case relation_plan::UNEQUAL: holds = lv != rv; break;
    case relation_plan::GREATER: holds = lv > rv; break;
    case relation_plan::GREATER_EQUAL: holds = lv >= rv; break;
    case relation_plan::NONE: return false;
  }
  return true;
}
