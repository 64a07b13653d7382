// src/lang/eval.cpp: the arithmetic evaluator.
#include "lang/eval.h"

#include "base/number.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace pilot {

namespace {

// Counts an expression error and reports it when it is the line's first.
int16_t latched_error(run_state& run, int code, const char* argument) {
  // The increment comes first, so an error counts even when it is not reported. A reported error
  // yields 1 and later ones 0: in 5/#A with #A undefined, the divisor becomes 1 and no fatal
  // division by zero follows.
  if (run.expr_errors++ != 0 || run.stopped()) return 0;
  report_error(run, code, argument);
  return 1;
}

bool is_single(const char* t, char c) { return t[0] == c && t[1] == '\0'; }

}  // namespace

// Precedence comes from the call depth: sums call terms, and terms call factors. A token that no
// level takes is pushed back up to here.
int16_t eval_expression(run_state& run, scanner& s) {
  int16_t value = eval_sum(run, s);
  if (take_token(run, s) == nullptr) return value;
  return latched_error(run, ERR_PARENTHESIS, nullptr);  // a token left over
}

// Works from left to right, so 10-4-3 is (10-4)-3 = 3.
int16_t eval_sum(run_state& run, scanner& s) {
  int16_t value = eval_term(run, s);
  for (;;) {
    const char* t = take_token(run, s);
    if (t == nullptr) return value;
    if (is_single(t, '+')) {
      value = wrap16(value + eval_term(run, s));
    } else if (is_single(t, '-')) {
      value = wrap16(value - eval_term(run, s));
    } else {
      // The token belongs to the caller: eval_factor looks for its closing parenthesis there,
      // eval_expression for the end.
      push_back(s);
      return value;
    }
  }
}

int16_t eval_term(run_state& run, scanner& s) {
  int16_t value = eval_factor(run, s);
  for (;;) {
    const char* t = take_token(run, s);
    if (t == nullptr) return value;
    if (is_single(t, '*')) {
      value = wrap16(value * eval_factor(run, s));
    } else if (is_single(t, '/')) {
      int16_t divisor = eval_factor(run, s);
      if (divisor != 0) {
        // The division is done in int: -32768 / -1 gives 32768, which does not fit int16_t until
        // wrapped.
        value = wrap16(value / divisor);
      } else if (run.expr_errors == 0) {
        run.expr_errors++;
        report_fatal(run, ERR_DIVIDE_BY_ZERO, nullptr);
        return 0;
      } else {
        // Reached, for example, when the divisor is the line's second undefined variable, for
        // which latched_error gave 0.
        run.expr_errors++;  // an earlier error of the line already voids the value
        return 0;
      }
    } else {
      push_back(s);
      return value;
    }
  }
}

int16_t eval_factor(run_state& run, scanner& s) {
  const char* t = take_token(run, s);
  if (t == nullptr) return latched_error(run, ERR_BAD_EXPRESSION, nullptr);
  switch (t[0]) {
    case '(': {
      int16_t value = eval_sum(run, s);
      const char* closing = take_token(run, s);
      if (closing == nullptr) return latched_error(run, ERR_PARENTHESIS, nullptr);
      // Here eval_sum stopped at a token that neither continues the sum nor closes it.
      if (closing[0] != ')') return latched_error(run, ERR_BAD_EXPRESSION, nullptr);
      return value;
    }
    case '$': return latched_error(run, ERR_STRING_IN_NUMERIC, nullptr);
    case '#': {
      const symbol* v = run.symbols.find(t);
      if (v == nullptr) return latched_error(run, ERR_UNDEFINED_VARIABLE, t);
      return v->number;
    }
    case '-': {
      // Unary minus negates the very next token, read as a number.
      const char* operand = take_token(run, s);
      if (operand == nullptr) return latched_error(run, ERR_BAD_EXPRESSION, nullptr);
      return wrap16(-token_number(operand));
    }
    default: return token_number(t);
  }
}

}  // namespace pilot
