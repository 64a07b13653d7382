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

#include "base/number.h"
#include "base/scanner.h"
#include "state/symbols.h"

namespace pilot {

// Factors a plan holds at most; a longer expression is not planned.
constexpr int MAX_PLANNED_FACTORS = 8;

struct plan_factor {
  const symbol* variable = nullptr;  // its number is read when the plan runs
  int16_t number = 0;                // when there is no variable
  char op = '+';                     // "+", "-", "*" or "/": how it joins the factors before it
};

struct expr_plan {
  plan_factor factors[MAX_PLANNED_FACTORS];
  int count = 0;
};

// Plans the expression from where the scanner stands to the end of its text; false when it
// is not of the plain kind (or names a variable not yet made). Reports nothing and changes
// no variable; the scanner is moved.
bool plan_expression(symbol_table& symbols, scanner& s, expr_plan& plan);

// The value of `count` factors planned so (1 or more), as eval_expression gives it; false on a
// division by zero, which only the text's own evaluation reports.
bool run_factors(const plan_factor* factors, int count, int16_t& value);
inline int16_t plan_factor_value(const plan_factor& f) {
  return f.variable != nullptr ? f.variable->number : f.number;
}
inline bool run_expr_plan(const plan_factor* factors, int count, int16_t& value) {
  if (count == 1) {  // a number or a variable alone, as most sides of a relation are
    value = plan_factor_value(factors[0]);
    return true;
  }
  // A sum or a difference of two, as a count is: wrapped as eval_sum wraps it.
  if (count == 2 && (factors[1].op == '+' || factors[1].op == '-')) {
    int a = plan_factor_value(factors[0]);
    int b = plan_factor_value(factors[1]);
    value = wrap16(factors[1].op == '+' ? a + b : a - b);
    return true;
  }
  return run_factors(factors, count, value);
}
inline bool run_expr_plan(const expr_plan& plan, int16_t& value) {
  return run_expr_plan(plan.factors, plan.count, value);
}

}  // namespace pilot

#endif  // PILOT_LANG_EXPR_PLAN_H
