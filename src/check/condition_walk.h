// src/check/condition_walk.h: a conditioner in parentheses read as the interpreter reads it
// (src/lang/relation.cpp): split by the shared rule (src/base/relation_text.h), then each side
// walked as the evaluator reads it, in the interpreter's order.
#ifndef PILOT_CHECK_CONDITION_WALK_H
#define PILOT_CHECK_CONDITION_WALK_H

#include "base/relation_text.h"
#include "check/expression_walk.h"

namespace pilot::check {

struct condition_walk {
  int split_code = 0;    // 0, ERR_BAD_RELATION or ERR_NAME_TOO_LONG (src/base/relation_text.h)
  relation_split split;  // with the places of the sides' characters in the condition
  expression_walk left;
  bool right_walked = false;  // the right side is read only when the left one gave a value
  expression_walk right;
  bool operator_checked = false;  // both sides gave values, so the operator was looked at
  bool operator_unknown = false;  // and it is none of = < <= <> > >= (error 20)
};

// Walks a condition text, from its "(" to the end of the operand.
condition_walk walk_condition(const char* condition, const variable_oracle* variables,
                              bool with_tree = true);

// Where a place of a side's text stands in the condition: `at` indexes the side's text; its
// end maps behind the side's last character.
int left_place(const condition_walk& c, int at);
int right_place(const condition_walk& c, int at);

}  // namespace pilot::check

#endif  // PILOT_CHECK_CONDITION_WALK_H
