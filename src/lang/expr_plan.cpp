// src/lang/expr_plan.cpp: plain expressions planned once and run many times.
#include "lang/expr_plan.h"

#include "base/char_class.h"
#include "base/number.h"

namespace pilot {

namespace {

bool is_join(const char* t) {
  return (t[0] == '+' || t[0] == '-' || t[0] == '*' || t[0] == '/') && t[1] == '\0';
}

// A factor eval_factor reads as a number or a variable, with nothing to report.
bool plan_factor(symbol_table& symbols, const char* t, expr_plan::factor& f) {
  f = expr_plan::factor{};  // nothing kept of a plan made before in the same place
  if (t[0] == '#') {
    f.variable = symbols.find(t);
    return f.variable != nullptr;
  }
  // A text variable, a parenthesis, a unary minus or a stray operator: left to the levels.
  if (t[0] == '$' || !is_word_char(static_cast<unsigned char>(t[0]))) return false;
  f.number = token_number(t);
  return true;
}

int16_t factor_value(const expr_plan::factor& f) {
  return f.variable != nullptr ? f.variable->number : f.number;
}

}  // namespace

bool plan_expression(symbol_table& symbols, scanner& s, expr_plan& plan) {
  plan.count = 0;
  for (;;) {
    const char* t = next_token(s);
    if (t == nullptr || plan.count == MAX_PLANNED_FACTORS) return false;
    if (!plan_factor(symbols, t, plan.factors[plan.count])) return false;
    plan.count++;
    t = next_token(s);
    if (t == nullptr) return !s.too_long;  // the end of the text
    if (!is_join(t)) return false;
    plan.ops[plan.count - 1] = t[0];
  }
}

bool run_expr_plan(const expr_plan& plan, int16_t& value) {
  // Sums of terms, each term a product left to right, every step wrapped: eval_sum's order.
  int16_t sum = 0;
  char sum_op = 0;  // none yet: the first term is the sum
  int16_t term = factor_value(plan.factors[0]);
  for (int i = 1; i <= plan.count; i++) {
    char op = i < plan.count ? plan.ops[i - 1] : '+';
    if (op == '*' || op == '/') {
      int16_t next = factor_value(plan.factors[i]);
      if (op == '*') {
        term = wrap16(term * next);
      } else {
        if (next == 0) return false;
        term = wrap16(term / next);
      }
      continue;
    }
    sum = sum_op == 0 ? term : sum_op == '+' ? wrap16(sum + term) : wrap16(sum - term);
    sum_op = op;
    if (i < plan.count) term = factor_value(plan.factors[i]);
  }
  value = sum;
  return true;
}

}  // namespace pilot
