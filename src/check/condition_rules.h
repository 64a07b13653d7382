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
  // An M: has run whose result no line has tested since (pilot's line and column), on the way
  // that runs on to this line; and whether an A: has taken an answer since.
  bool result_untested = false;
  line_no result_line = 0;
  int result_column = 1;
  bool answer_since_result = false;
  // An M: whose result no line had tested when the A: after it took a new answer: an M: put
  // before the A: it was meant for (pilot's line, column); 0 when there is none.
  line_no early_match_line = 0;
  int early_match_column = 1;
  line_no early_match_answer = 0;  // the A: it came before
  // Since an M: without a conditioner, in its block, only T: and C: lines without one: what
  // they do goes by no answer. Whether one of those T: lines has been told of, and whether the
  // M: comes before an A: (match-before-accept tells of it then).
  // The Y or N of a J: or an E: right above the block, which control passes only when it does
  // not hold; none once an M: has run in the block, or when a label begins the block.
  conditioner_kind passed_on = conditioner_kind::none;
  char passed_letter = 'J';
  line_no passed_line = 0;
  int passed_column = 1;
  // What tested the last M:'s result: a Y, an N. When an M: replaced a result that only a Y
  // had tested, with no A: between, the line of that M: (replaced_yes_only): the N lines
  // below go by the new M:.
  bool result_tested_yes = false, result_tested_no = false;
  line_no replaced_yes_only = 0;
  int replaced_column = 1;
  line_no replacing_line = 0;
  // The variable the last A: of the block filled, and where: empty when it filled none.
  std::string accepted;
  line_no accepted_line = 0;
  bool after_match = false;
  bool after_match_told = false;
  bool match_in_block = false;  // an M: has run in the block, and no A: since
  bool match_before_accept = false;
};

// The state at the top of block `b`, as the flow walk found it, from the state at the bottom of
// the block above.
answer_state answers_at_block(const lesson_context& lesson, size_t b, const answer_state& above);

// What an instruction (`st`, on the line `report` reads) does to the state: an M: tests the
// answer, an A: takes a new one.
void note_answer(answer_state& answers, const line_report& report, const statement& st);

// Checks what an instruction does to the result of the last M:: a line with Y or N tests it,
// and an M: replaces it.
void check_match_result(line_report& report, const lesson_context& lesson, const statement& st,
                        answer_state& answers);

// Checks the conditioner of an instruction that has its colon.
void check_conditioner(line_report& report, const lesson_context& lesson, const statement& st,
                       answer_state& answers);

}  // namespace pilot::check

#endif  // PILOT_CHECK_CONDITION_RULES_H
