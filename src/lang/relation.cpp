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
  // Only this code ends the run, and only its report carries a text, the word the split kept. The
  // others are ordinary errors that stay out of expr_errors.
  if (code == ERR_NAME_TOO_LONG) return report_fatal(run, ERR_NAME_TOO_LONG, split.long_word);
  if (code != 0) return report_error(run, code, nullptr);
  return true;
}

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const relation_side& side, int16_t& value) {
  // The usable check reads the count of the whole run, so an error already latched there voids
  // this side too, even when its own text is good.
  scanner s{side.c_str()};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  relation_split split;
  bool done = split_reported(run, condition, split);
  // The parts are copied after a failed split as well, so the result must be checked before they
  // are used.
  left.assign(split.left.view());
  op.assign(split.op.view());
  right.assign(split.right.view());
  return done;
}

// Both sides are evaluated before the operator is judged, so in "(#A >< #B)" an undefined #B is
// reported and the bad operator is not.
int eval_relation(run_state& run, const char* condition) {
  relation_split split;
  if (!split_reported(run, condition, split)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, split.left, lv)) return 0;
  // Both must be empty for the bare form, where any value but 0 holds. "(#A > )" has an operator,
  // so its empty right side goes on to be evaluated and reported.
  if (split.op.empty() && split.right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(run, split.right, rv)) return 0;
  relation_op op = decode_relation_op(split.op.view());
  if (op == relation_op::unknown) {
    report_error(run, ERR_BAD_RELOP, split.op.c_str());
    return 0;
  }
  return relation_holds(op, lv, rv) ? 1 : 0;
}

// The split is called directly and not through split_reported, which keeps a refusal silent. The
// plan is filled in step by step, so after false it may be half written and must not be run.
bool plan_relation(run_state& run, const char* condition, relation_plan& plan) {
  relation_split split;  // a condition that would be reported is not planned
  if (split_relation_text(condition, split) != 0 || split.op.empty()) return false;
  plan.op = decode_relation_op(split.op.view());  // any other is reported by eval_relation
  if (plan.op == relation_op::unknown) return false;
  plan.end_at = split.right_end_at;
  scanner left{split.left.c_str()};
  scanner right{split.right.c_str()};
  return plan_expression(run.symbols, left, plan.left) &&
         plan_expression(run.symbols, right, plan.right);
}

// `holds` is written only when both sides have a value; on false it keeps what it had.
bool run_relation_plan(const relation_plan& plan, int& holds) {
  int16_t lv, rv;
  if (!run_expr_plan(plan.left, lv) || !run_expr_plan(plan.right, rv)) return false;
  holds = relation_holds(plan.op, lv, rv) ? 1 : 0;
  return true;
}

}  // namespace pilot
