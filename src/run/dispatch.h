// src/run/dispatch.h: hands each line to its instruction.
#ifndef PILOT_RUN_DISPATCH_H
#define PILOT_RUN_DISPATCH_H

#include <cstddef>

#include "state/run_state.h"

namespace pilot {

// Runs one non-empty line: finds its instruction by the first character that is not a blank
// or a tab, evaluates the conditioner once, and calls the instruction's handler with its
// text when the condition holds.
void execute_line(run_state& run, const char* line);
// As execute_line, for a line of `length` bytes before its terminator.
void execute_line(run_state& run, const char* line, size_t length);

}  // namespace pilot

#endif  // PILOT_RUN_DISPATCH_H
