// src/run/dispatch.cpp: the dispatch of a line by its instruction character.
#include "run/dispatch.h"

#include <cstring>

#include "base/statement.h"
#include "flow/labels.h"
#include "instr/handlers.h"
#include "lang/condition.h"
#include "run/instructions.h"
#include "state/report.h"

namespace pilot {

namespace {

// The condition is evaluated once, here, and stored; the handler sees only the text.
void run_instruction(run_state& run, instruction_handler h, const statement& st) {
  if (st.parts.conditioner == conditioner_kind::none && st.parts.has_colon) {  // the usual case
    run.cond_flag = 1;
    h(run, st.parts.text);
    return;
  }
  run.cond_flag = test_condition(run, st.operand, st.parts);
  if (run.stopped()) return;
  if (run.observer != nullptr && st.parts.conditioner != conditioner_kind::none) {
    run.observer->condition_tested(run.program.line_number, run.cond_flag != 0);
  }
  if (run.cond_flag == 0) return;
  h(run, st.parts.text);
}

// A continuation line is typed when the last condition held, with the text after its colon.
void do_continuation(run_state& run, const char* colon) {
  if (run.cond_flag != 0) do_type(run, colon + 1);
}

}  // namespace

void execute_line(run_state& run, const char* line) { execute_line(run, line, std::strlen(line)); }

void execute_statement(run_state& run, const char* line) {
  // A remark at the very start, as read_statement takes it: nothing to do.
  if (line[0] == 'R' || line[0] == 'r') return;
  run.expr_errors = 0;
  statement st = read_statement(line);
  switch (st.kind) {
    case statement_kind::instruction:
      // Every letter read_statement takes for an instruction has its row.
      run_instruction(run, find_instruction(st.letter)->run, st);
      break;
    case statement_kind::remark: break;
    case statement_kind::label:
      note_label(run, line, std::strlen(line), run.program.line_number);
      break;
    case statement_kind::continuation: do_continuation(run, st.start); break;
    // The driver hands over no empty line; one that came would be a statement of nothing.
    case statement_kind::empty:
    case statement_kind::unknown: report_error(run, ERR_UNKNOWN_STATEMENT, line);
  }
}

}  // namespace pilot
