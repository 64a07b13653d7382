// expr/eval.cpp: the arithmetic evaluator.
#include "expr/eval.h"

#include "core/report.h"
#include "core/state.h"
#include "expr/scanner.h"
#include "vars/symbols.h"

namespace {

// Every operation is done in 32 bits and wrapped once: -32768 / -1 gives -32768, no trap.
int16_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Counts an expression error and reports it when it is the line's first.
int16_t latched_error(int code, const char* argument) {
  // The count goes up even when nothing is printed, so callers still see the line as void. The 0
  // or 1 returned is only a filler.
  if (expr_errors++ != 0) return 0;
  report_error(code, 0, argument);
  return 1;
}

// Undoes one next_token only, as token_start remembers just the most recent token.
void push_back() { scan_pos = token_start; }

}  // namespace

int16_t token_number(const char* text) {
  uint32_t value = 0;
  for (int i = 0; text[i] >= '0' && text[i] <= '9'; i++) {
    // The mask keeps value below 65536, so the next step cannot overflow 32 bits. "65537" reaches
    // 6553, then 65537, which is cut to 1.
    value = (value * 10 + static_cast<uint32_t>(text[i] - '0')) & 0xFFFF;
  }
  return wrap16(static_cast<int32_t>(value));
}

int16_t eval_expression(const char* text) {
  int16_t value = eval_sum(text);
  // eval_sum puts back a token it cannot use, so the stray parenthesis in "2)" turns up here.
  if (next_token(text) == nullptr) return value;
  return latched_error(ERR_PARENTHESIS, nullptr);  // a token left over
}

int16_t eval_sum(const char* text) {
  int16_t value = eval_term(text);
  for (;;) {
    const char* t = next_token(text);
    if (t == nullptr) return value;
    if (t[0] == '+' && t[1] == '\0') {
      value = wrap16(value + eval_term(text));
    } else if (t[0] == '-' && t[1] == '\0') {
      // The running value is the left operand, so 10-3-2 is (10-3)-2 = 5.
      value = wrap16(value - eval_term(text));
    } else {
      push_back();
      return value;
    }
  }
}

int16_t eval_term(const char* text) {
  int16_t value = eval_factor(text);
  for (;;) {
    const char* t = next_token(text);
    if (t == nullptr) return value;
    if (t[0] == '*' && t[1] == '\0') {
      value = wrap16(value * eval_factor(text));
    } else if (t[0] == '/' && t[1] == '\0') {
      int16_t divisor = eval_factor(text);
      if (divisor != 0) {
        // Division drops the fraction toward zero: 7/2*2 gives 3*2 = 6.
        value = wrap16(value / divisor);
      } else if (expr_errors == 0) {
        // With no earlier error the zero is genuine, and fatal_error ends the run without
        // returning. Otherwise the divisor may be just the 0 that latched_error hands back, so the
        // line goes on as void.
        expr_errors++;
        fatal_error(ERR_DIVIDE_BY_ZERO, nullptr);
      } else {
        expr_errors++;  // an earlier error of the line already voids the value
        return 0;
      }
    } else {
      push_back();
      return value;
    }
  }
}

int16_t eval_factor(const char* text) {
  const char* t = next_token(text);
  if (t == nullptr) return latched_error(ERR_BAD_EXPRESSION, nullptr);
  switch (t[0]) {
    case '(': {
      int16_t value = eval_sum(text);
      // The inner eval_sum stops at the closing parenthesis and puts it back, so it has to be
      // taken here.
      const char* closing = next_token(text);
      if (closing == nullptr) return latched_error(ERR_PARENTHESIS, nullptr);
      if (closing[0] != ')') return latched_error(ERR_BAD_EXPRESSION, nullptr);
      return value;
    }
    case '$': return latched_error(ERR_STRING_IN_NUMERIC, nullptr);
    case '#': {
      const symbol* s = find_symbol(t);
      if (s == nullptr) return latched_error(ERR_UNDEFINED_VARIABLE, t);
      return s->number;
    }
    case '-': {
      // Unary minus negates the very next token, read as a number.
      const char* operand = next_token(text);
      if (operand == nullptr) return latched_error(ERR_BAD_EXPRESSION, nullptr);
      // 32768 already wraps to -32768; its negation, 32768, is held as an int and wraps to -32768
      // again, so the lowest value can be written.
      return wrap16(-token_number(operand));
    }
    default: return token_number(t);
  }
}
