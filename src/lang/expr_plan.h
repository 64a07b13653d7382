// src/lang/expr_plan.h: an expression cut into its numbers and variables once, for a line
// that runs again and again.
//
// Only the plainest expressions are planned: numbers and numeric variables that exist,
// joined by "+", "-", "*" and "/", with no parentheses and no unary minus. Such an expression
// can fail only by a division by zero, and a plan gives the value eval_expression gives, or
// says it cannot (the caller then evaluates the text, which reports as usual).
#ifndef PILOT_LANG_EXPR_PLAN_H
#define PILOT_LANG_EXPR_PLAN_H

#include <cstdint>

#include "base/scanner.h"
#include "state/symbols.h"

namespace pilot {

// Factors a plan holds at most; a longer expression is not planned.
constexpr int MAX_PLANNED_FACTORS = 8;

struct expr_plan {
  struct factor {
    const symbol* variable = nullptr;  // its number is read when the plan runs
    int16_t number = 0;                // when there is no variable
  };
  factor factors[MAX_PLANNED_FACTORS];
  char ops[MAX_PLANNED_FACTORS] = {};  // ops[i] joins factors[i] and factors[i + 1]
  int count = 0;
};

// Plans the expression from where the scanner stands to the end of its text; false when it
// is not of the plain kind (or names a variable not yet made). Reports nothing and changes
// no variable; the scanner is moved.
bool plan_expression(symbol_table& symbols, scanner& s, expr_plan& plan);

// The value, as eval_expression gives it; false on a division by zero, which only the text's
// own evaluation reports.
bool run_expr_plan(const expr_plan& plan, int16_t& value);

}  // namespace pilot

#endif  // PILOT_LANG_EXPR_PLAN_H
