// src/lang/relation.cpp: relational conditions.
#include "lang/relation.h"

#include "base/relation_text.h"
#include "base/scanner.h"
#include "lang/eval.h"
#include "state/report.h"

namespace pilot {

namespace {

// Splits the condition, reporting what goes wrong; false when it cannot be split.
bool split_reported(run_state& run, const char* condition, relation_split& split) {
  int code = split_relation_text(condition, split);
  if (code == ERR_NAME_TOO_LONG) return report_fatal(run, ERR_NAME_TOO_LONG, split.long_word);
  if (code != 0) return report_error(run, code, nullptr);
  return true;
}

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const relation_side& side, int16_t& value) {
  scanner s{side.c_str()};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  relation_split split;
  bool done = split_reported(run, condition, split);
  left.assign(split.left.view());
  op.assign(split.op.view());
  right.assign(split.right.view());
  return done;
}

int eval_relation(run_state& run, const char* condition) {
  relation_split split;
  if (!split_reported(run, condition, split)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, split.left, lv)) return 0;
  const char* op = split.op.c_str();
  if (op[0] == '\0' && split.right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(run, split.right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op[0] == '<' && op[1] == '\0') return lv < rv;
  if (op[0] == '<' && op[1] == '=' && op[2] == '\0') return lv <= rv;
  if (op[0] == '<' && op[1] == '>' && op[2] == '\0') return lv != rv;
  if (op[0] == '>' && op[1] == '\0') return lv > rv;
  if (op[0] == '>' && op[1] == '=' && op[2] == '\0') return lv >= rv;
  report_error(run, ERR_BAD_RELOP, op);
  return 0;
}

bool plan_relation(run_state& run, const char* condition, relation_plan& plan) {
  relation_split split;  // a condition that would be reported is not planned
  if (split_relation_text(condition, split) != 0 || split.op.empty()) return false;
  const char* op = split.op.c_str();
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
  scanner left{split.left.c_str()};
  scanner right{split.right.c_str()};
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

}  // namespace pilot
