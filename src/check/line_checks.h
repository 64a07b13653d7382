// src/check/line_checks.h: the second reading of a lesson, a line at a time: what a line is,
// and the rules of its kind, with the whole lesson's facts (labels, variables, the flow walk)
// at hand. The rules are free functions by what they look at: the line's own (here),
// conditioners (condition_rules), answers and computed values (value_rules), labels and
// jumps (label_rules), texts (text_checks), keywords (keyword_checks) and arithmetic
// (arithmetic_checks).
#ifndef PILOT_CHECK_LINE_CHECKS_H
#define PILOT_CHECK_LINE_CHECKS_H

#include <cstddef>

#include "base/line_splitter.h"
#include "check/condition_rules.h"
#include "check/lesson_context.h"
#include "check/line_report.h"
#include "check/loop_values.h"
#include "check/value_rules.h"

namespace pilot::check {

// The instruction above in the block, for continuation lines.
struct previous_instruction {
  char letter = '\0';
  line_no line = 0;  // pilot's number of its line
  bool conditional = false;
  conditioner_kind condition = conditioner_kind::none;
  // A TY: or a TN: since the last M: (in the block): the lines that answer it; and whether
  // continuation lines went on from it.
  bool typed_yes = false, typed_no = false;
  bool continued_yes = false, continued_no = false;
  bool continuation = false;  // the line above is a continuation line
  bool any = false;           // some instruction above in the lesson
};

// What the second reading carries from one line to the next.
struct reading_state {
  size_t block = 0;  // the block of the line
  answer_state answers;
  previous_instruction previous;
  loop_values loops;
};

// Checks the next line of the lesson; lines come in order. False when the line contradicts
// the facts of the first reading (a label line it did not see): the lesson was edited.
bool check_line(line_report& report, lesson_context& lesson, reading_state& state,
                const source_line& line);

}  // namespace pilot::check

#endif  // PILOT_CHECK_LINE_CHECKS_H
