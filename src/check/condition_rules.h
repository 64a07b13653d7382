// src/check/condition_rules.h: the rules of a conditioner (Y and N, relations, words and cases,
// AND and OR), and what they carry from line to line: whether an M: has run, and whether an
// answer has come since that no M: has tested.
#ifndef PILOT_CHECK_CONDITION_RULES_H
#define PILOT_CHECK_CONDITION_RULES_H

#include <cstddef>

#include "base/statement.h"
#include "check/lesson_context.h"
#include "check/line_report.h"

namespace pilot::check {

// The answer a Y or N tests, as the lines of a block come.
struct answer_state {
  bool reached = false;  // some path reaches the block
  bool matched = false;  // an M: ran in it above the line, or before it
  // A path can bring a new answer that no M: has tested, from this A: (pilot's line, column).
  bool untested = false;
  line_no untested_line = 0;
  int untested_column = 1;
  bool untested_told = false;  // stale-match has been reported for it
};

// The state at the top of block `b`, as the flow walk found it.
answer_state answers_at_block(const lesson_context& lesson, size_t b);

// What an instruction (`st`, on the line `report` reads) does to the state: an M: tests the
// answer, an A: takes a new one.
void note_answer(answer_state& answers, const line_report& report, const statement& st);

// Checks the conditioner of an instruction that has its colon.
void check_conditioner(line_report& report, const lesson_context& lesson, const statement& st,
                       answer_state& answers);

}  // namespace pilot::check

#endif  // PILOT_CHECK_CONDITION_RULES_H
