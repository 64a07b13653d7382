// src/check/value_rules.h: the rules of what an A: takes and a C: computes, and what they
// carry from line to line: the question typed since the last A:.
#ifndef PILOT_CHECK_VALUE_RULES_H
#define PILOT_CHECK_VALUE_RULES_H

#include "base/statement.h"
#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// The lines typed since the last A:, its question: whether there are any, and whether they
// ask for a number (a digit, a `#` reference, the word "number" or "digit").
struct question_state {
  bool seen = false;
  bool numeric = false;
};

// Notes a text that is typed (T:, a continuation line) as part of the question.
void note_question(question_state& question, const char* text);

// Checks an A: line; the question is the one it answers.
void check_accept(line_report& report, const lesson_context& lesson, const statement& st,
                  const question_state& question);

// Checks a C: line.
void check_compute(line_report& report, const lesson_context& lesson, const statement& st);

}  // namespace pilot::check

#endif  // PILOT_CHECK_VALUE_RULES_H
