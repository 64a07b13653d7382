// src/flow/jumps.h: jump to a label, use a routine, end a routine.
//
// Called by the dispatcher when the conditioner holds, with the text after the colon. J: and
// U: name their label by that text less its first character, so "J: *LOOP" reaches the line
// "*LOOP".
#ifndef PILOT_FLOW_JUMPS_H
#define PILOT_FLOW_JUMPS_H

#include "state/run_state.h"

namespace pilot {

void do_jump(run_state& run, const char* text);
// Remembers the U: line (fatal error 8 when ten calls are open) and jumps.
void do_use(run_state& run, const char* text);
// Returns behind the innermost open U:, or ends the run when no routine is open.
void do_end(run_state& run, const char* text);

}  // namespace pilot

#endif  // PILOT_FLOW_JUMPS_H
