// src/run/dispatch.h: hands each line to its instruction.
#ifndef PILOT_RUN_DISPATCH_H
#define PILOT_RUN_DISPATCH_H

#include <cstddef>

#include "instr/handlers.h"
#include "state/run_state.h"

namespace pilot {

// Runs one non-empty line: finds its instruction by the first character that is not a blank
// or a tab, evaluates the conditioner once, and calls the instruction's handler with its
// text when the condition holds.
void execute_line(run_state& run, const char* line);

// execute_line for any line but "T:" at its very start.
void execute_statement(run_state& run, const char* line);

// As execute_line, for a line of `length` bytes before its terminator.
inline void execute_line(run_state& run, const char* line, size_t length) {
  // The commonest line, "T:" at its very start, cut as read_statement cuts it: no
  // conditioner, and the text runs to the line's known end. Typing evaluates nothing, so the
  // line's count of expression errors is not needed.
  if ((line[0] == 'T' || line[0] == 't') && line[1] == ':') {
    run.cond_flag = 1;
    type_text(run, line + 2, line + length);
    return;
  }
  execute_statement(run, line);
}

}  // namespace pilot

#endif  // PILOT_RUN_DISPATCH_H
