// src/lang/relation.cpp: relational conditions.
#include "lang/relation.h"

#include <cstring>

#include "base/scanner.h"
#include "lang/eval.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace {

bool ends_left_side(char c) { return c != '\0' && std::strchr("=<>:()", c) != nullptr; }

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const std::string& side, int16_t& value) {
  scanner s{side.c_str()};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  left.clear();
  op.clear();
  right.clear();
  scanner s{condition};
  if (take_condition_token(run, s) == nullptr) {  // the opening parenthesis
    return report_error(run, ERR_BAD_RELATION, nullptr);
  }
  const char* t;
  while ((t = take_condition_token(run, s)) != nullptr && !ends_left_side(t[0])) left += t;
  if (run.stopped()) return false;
  if (t == nullptr) return report_error(run, ERR_BAD_RELATION, nullptr);
  if (t[0] == '(' || t[0] == ')') return true;  // an expression alone
  op = t;
  while ((t = take_condition_token(run, s)) != nullptr && t[0] != ':') right += t;
  if (run.stopped()) return false;
  // Normally this drops the closing parenthesis.
  if (!right.empty()) right.pop_back();
  if (t == nullptr) return report_error(run, ERR_BAD_RELATION, nullptr);
  return true;
}

int eval_relation(run_state& run, const char* condition) {
  std::string left, op, right;
  if (!split_relation(run, condition, left, op, right)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, left, lv)) return 0;
  if (op.empty() && right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(run, right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op == "<") return lv < rv;
  if (op == "<=") return lv <= rv;
  if (op == "<>") return lv != rv;
  if (op == ">") return lv > rv;
  if (op == ">=") return lv >= rv;
  report_error(run, ERR_BAD_RELOP, op.c_str());
  return 0;
}
