// expr/eval.h: signed 16-bit integer expressions, read through the scanner.
//
// Evaluation starts wherever scan_pos stands. Only the first expression error of a line is
// reported; each one raises expr_errors, and a caller must discard the value while
// expr_errors is not 0.
#ifndef PILOT_EXPR_EVAL_H
#define PILOT_EXPR_EVAL_H

#include <cstdint>

// One sum with no token behind it.
int16_t eval_expression(const char* text);
// Terms joined by "+" and "-", left to right.
int16_t eval_sum(const char* text);
// Factors joined by "*" and "/", left to right.
int16_t eval_term(const char* text);
// A number, a numeric variable, a negated number or a sum in parentheses.
int16_t eval_factor(const char* text);

// The leading decimal digits of a token, reduced into 16 bits; 0 without digits.
int16_t token_number(const char* text);

#endif  // PILOT_EXPR_EVAL_H
