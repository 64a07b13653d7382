// src/lang/condition.h: the conditioner every instruction shares, and its text.
//
// The operand of an instruction is everything behind its letter. Its first character is the
// conditioner: "(" begins a relational condition, "Y" and "N" test the last match, anything
// else means no condition. The instruction's text is everything after the operand's first
// colon.
#ifndef PILOT_LANG_CONDITION_H
#define PILOT_LANG_CONDITION_H

#include "base/statement.h"
#include "state/run_state.h"

namespace pilot {

// Decides whether the instruction is carried out (1) or not (0), for an operand already cut
// (base/statement.h). Without a colon it reports error 3 and carries the instruction out on
// the whole operand. A fatal error in the condition stops the run.
int test_condition(run_state& run, const char* operand, const operand_parts& parts);

}  // namespace pilot

#endif  // PILOT_LANG_CONDITION_H
