// src/check/value_rules.h: the rules of what an A: takes and a C: computes.
#ifndef PILOT_CHECK_VALUE_RULES_H
#define PILOT_CHECK_VALUE_RULES_H

#include "base/statement.h"
#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// Checks an A: line.
void check_accept(line_report& report, const lesson_context& lesson, const statement& st);

// Checks a C: line.
void check_compute(line_report& report, const lesson_context& lesson, const statement& st);

}  // namespace pilot::check

#endif  // PILOT_CHECK_VALUE_RULES_H
