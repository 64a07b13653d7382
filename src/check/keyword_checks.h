// src/check/keyword_checks.h: the rules of an M: line's keywords.
#ifndef PILOT_CHECK_KEYWORD_CHECKS_H
#define PILOT_CHECK_KEYWORD_CHECKS_H

#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// Checks the keywords of `text`, the M:'s text at `text_column` of the line being read.
void check_keywords(line_report& report, const lesson_context& lesson, const char* text,
                    int text_column);

}  // namespace pilot::check

#endif  // PILOT_CHECK_KEYWORD_CHECKS_H
