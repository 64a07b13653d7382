// src/lang/relation.h: conditioners in parentheses, such as "(#A+1 >= 10)".
#ifndef PILOT_LANG_RELATION_H
#define PILOT_LANG_RELATION_H

#include <string>

#include "base/relation_text.h"
#include "lang/expr_plan.h"
#include "state/run_state.h"

namespace pilot {

// Splits a condition text (from its "(" to the end of the operand) into the left text, the
// operator and the right text, blanks dropped and the right text's last character removed.
// False after reporting error 19, or when a fatal error stopped the run.
bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right);

// 1 when the condition holds, 0 when it does not or cannot be evaluated (after a report).
int eval_relation(run_state& run, const char* condition);

// A relation of two plain expressions (see expr_plan.h), cut once for a line run again.
struct relation_plan {
  expr_plan left;
  relation_op op = relation_op::unknown;
  expr_plan right;
  int end_at = -1;  // where the token that ends it (the one beginning with ":") begins
};

// Plans the condition as eval_relation would read it; false, with nothing reported, unless
// both sides are plain and the operator is known.
bool plan_relation(run_state& run, const char* condition, relation_plan& plan);

// Sets `holds` (1 or 0) as eval_relation would return it; false on a division by zero (the
// caller then evaluates the condition's text, which reports it).
bool run_relation_plan(const relation_plan& plan, int& holds);

}  // namespace pilot

#endif  // PILOT_LANG_RELATION_H
