// core/dispatch.h: hands each line to its instruction, and the conditioner every
// instruction shares.
#ifndef PILOT_CORE_DISPATCH_H
#define PILOT_CORE_DISPATCH_H

// Runs one non-empty line; the handlers may rewrite it in place.
void execute_line(char* line);

// Decides whether the instruction is carried out (1) or not (0) by its conditioner, and
// cuts the operand, in place, to the text after its first colon. Without a colon it
// reports error 3 and returns 1, the operand unchanged.
int test_condition(char* operand);

// Cuts the operand, in place, to the text after its first colon; false (after reporting
// error 3) when it has none.
bool strip_condition(char* operand);

#endif  // PILOT_CORE_DISPATCH_H
