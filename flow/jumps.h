// flow/jumps.h: jump to a label, use a routine, end a routine.
//
// J: and U: name their label by the text after the colon less its first character, so
// "J: *LOOP" reaches the line "*LOOP".
#ifndef PILOT_FLOW_JUMPS_H
#define PILOT_FLOW_JUMPS_H

void do_jump(char* operand);
// Remembers the U: line (fatal error 8 when ten calls are open) and jumps.
void do_use(char* operand);
// Returns behind the innermost open U:, or ends the run when no routine is open.
void do_end(char* operand);

#endif  // PILOT_FLOW_JUMPS_H
