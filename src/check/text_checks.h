// src/check/text_checks.h: the rules of a text that pilot expands (T:, a continuation line,
// C: $NAME =): its references.
#ifndef PILOT_CHECK_TEXT_CHECKS_H
#define PILOT_CHECK_TEXT_CHECKS_H

#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// Checks the references of `text`, which stands at `text_column` of the line being read.
void check_references(line_report& report, const lesson_context& lesson, const char* text,
                      int text_column);

}  // namespace pilot::check

#endif  // PILOT_CHECK_TEXT_CHECKS_H
