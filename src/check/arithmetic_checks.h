// src/check/arithmetic_checks.h: the rules of an expression (C: #NAME =) and of a condition in
// parentheses: how pilot works them out, and what it loses doing so.
#ifndef PILOT_CHECK_ARITHMETIC_CHECKS_H
#define PILOT_CHECK_ARITHMETIC_CHECKS_H

#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// Checks the expression read from `text` at the scanner's place `scanner_at`; `text` stands
// at `text_column` of the line being read.
void check_expression(line_report& report, const lesson_context& lesson, const char* text,
                      int text_column, int scanner_at);

// Checks a condition in parentheses; `operand` is the instruction's operand, from the "(".
void check_condition(line_report& report, const lesson_context& lesson, const char* operand,
                     int text_column);

}  // namespace pilot::check

#endif  // PILOT_CHECK_ARITHMETIC_CHECKS_H
