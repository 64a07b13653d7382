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
bool plan_one_factor(symbol_table& symbols, const char* t, plan_factor& f) {
  f = plan_factor{};  // nothing kept of a plan made before in the same place
  if (t[0] == '#') {
    f.variable = symbols.find(t);
    return f.variable != nullptr;
  }
  // A text variable, a parenthesis, a unary minus or a stray operator: left to the levels.
  if (t[0] == '$' || !is_word_char(static_cast<unsigned char>(t[0]))) return false;
  f.number = token_number(t);
  return true;
}

int16_t factor_value(const plan_factor& f) {
  return f.variable != nullptr ? f.variable->number : f.number;
}

}  // namespace

bool plan_expression(symbol_table& symbols, scanner& s, expr_plan& plan) {
  plan.count = 0;
  char op = '+';
  for (;;) {
    const char* t = next_token(s);
    if (t == nullptr || plan.count == MAX_PLANNED_FACTORS) return false;
    plan_factor& f = plan.factors[plan.count];
    if (!plan_one_factor(symbols, t, f)) return false;
    f.op = op;
    plan.count++;
    t = next_token(s);
    if (t == nullptr) return !s.too_long;  // the end of the text
    if (!is_join(t)) return false;
    op = t[0];
  }
}

bool run_factors(const plan_factor* factors, int count, int16_t& value) {
  // Sums of terms, each term a product left to right, every step wrapped: eval_sum's order.
  int16_t sum = 0;
  char sum_op = 0;  // none yet: the first term is the sum
  int16_t term = factor_value(factors[0]);
  for (int i = 1; i <= count; i++) {
    char op = i < count ? factors[i].op : '+';
    if (op == '*' || op == '/') {
      int16_t next = factor_value(factors[i]);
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
    if (i < count) term = factor_value(factors[i]);
  }
  value = sum;
  return true;
}

}  // namespace pilot
