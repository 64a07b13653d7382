// src/flow/jumps.cpp: the control-flow instructions.
#include "flow/jumps.h"

#include "base/statement.h"
#include "flow/labels.h"
#include "state/report.h"

namespace pilot {

// Moves the program for J:, U: and E:, keeping a stack of return places that do_use pushes and
// do_end pops, innermost first.
void do_jump(run_state& run, const char* text) { get_to_label(run, jump_label_name(text)); }

void do_use(run_state& run, const char* text) {
  // Checked before the label is looked for.
  if (run.routine_depth == MAX_ROUTINE_DEPTH) {
    report_fatal(run, ERR_NESTING, nullptr);
    return;
  }
  // Saved before the jump moves the program, or do_end would return to the wrong line.
  run.routine_stack[run.routine_depth++] = run.program.mark();
  get_to_label(run, jump_label_name(text));
}

void do_end(run_state& run, const char*) {
  if (run.routine_depth == 0) {
    run.stop = run_stop::ended;
    return;
  }
  get_to_line(run, run.routine_stack[--run.routine_depth]);
}

}  // namespace pilot
