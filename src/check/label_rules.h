// src/check/label_rules.h: the rules of a label line and of the label a J: or U: names.
#ifndef PILOT_CHECK_LABEL_RULES_H
#define PILOT_CHECK_LABEL_RULES_H

#include "base/statement.h"
#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// Checks the label a J: or U: names.
void check_jump(line_report& report, lesson_context& lesson, const statement& st);

// Checks a label line. False when the first reading saw no such label: the lesson was edited.
bool check_label(line_report& report, const lesson_context& lesson, const statement& st);

}  // namespace pilot::check

#endif  // PILOT_CHECK_LABEL_RULES_H
