// expr/relation.cpp: relational conditions.
#include "expr/relation.h"

#include <cstring>

#include "core/report.h"
#include "core/state.h"
#include "expr/eval.h"
#include "expr/scanner.h"

namespace {

bool ends_left_side(char c) { return c != '\0' && std::strchr("=<>:()", c) != nullptr; }

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(const std::string& side, int16_t& value) {
  scan_pos = 0;
  value = eval_expression(side.c_str());
  return expr_errors == 0;
}

}  // namespace

int split_relation(const char* condition, std::string& left, std::string& op, std::string& right) {
  left.clear();
  op.clear();
  right.clear();
  scan_pos = 0;
  if (next_condition_token(condition) == nullptr) {  // the opening parenthesis
    return report_error(ERR_BAD_RELATION, 0, nullptr);
  }
  const char* t;
  while ((t = next_condition_token(condition)) != nullptr && !ends_left_side(t[0])) left += t;
  if (t == nullptr) return report_error(ERR_BAD_RELATION, 0, nullptr);
  if (t[0] == '(' || t[0] == ')') return 0;  // an expression alone
  op = t;
  while ((t = next_condition_token(condition)) != nullptr && t[0] != ':') right += t;
  // Normally this drops the closing parenthesis.
  if (!right.empty()) right.pop_back();
  if (t == nullptr) return report_error(ERR_BAD_RELATION, 0, nullptr);
  return 0;
}

int eval_relation(const char* condition) {
  // Kept between calls: nothing to release when a fatal error ends the run half way.
  static std::string left, op, right;
  if (split_relation(condition, left, op, right) != 0) return 0;
  int16_t lv, rv;
  if (!eval_side(left, lv)) return 0;
  if (op.empty() && right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op == "<") return lv < rv;
  if (op == "<=") return lv <= rv;
  if (op == "<>") return lv != rv;
  if (op == ">") return lv > rv;
  if (op == ">=") return lv >= rv;
  report_error(ERR_BAD_RELOP, 0, op.c_str());
  return 0;
}
