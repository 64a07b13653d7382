// src/run/dispatch.cpp: the dispatch of a line by its instruction character.
#include "run/dispatch.h"

#include <cstring>

#include "base/char_class.h"
#include "flow/jumps.h"
#include "flow/labels.h"
#include "instr/handlers.h"
#include "lang/condition.h"
#include "state/report.h"

namespace {

using handler = void (*)(run_state&, const char*);

// The condition is evaluated once, here, and stored; the handler sees only the text.
void run_instruction(run_state& run, handler h, const char* operand) {
  if (operand[0] == ':') {  // no conditioner, the usual case
    run.cond_flag = 1;
    h(run, operand + 1);
    return;
  }
  const char* text = operand;
  run.cond_flag = test_condition(run, operand, &text);
  if (run.stopped()) return;
  if (run.observer != nullptr && has_conditioner(operand)) {
    run.observer->condition_tested(run.program.line_number, run.cond_flag != 0);
  }
  if (run.cond_flag == 0) return;
  h(run, text);
}

// A continuation line is typed when the last condition held, with the text after its colon.
void do_continuation(run_state& run, const char* colon) {
  if (run.cond_flag != 0) do_type(run, colon + 1);
}

}  // namespace

void execute_line(run_state& run, const char* line) { execute_line(run, line, std::strlen(line)); }

void execute_line(run_state& run, const char* line, size_t length) {
  const char* start = line;
  while (is_blank(static_cast<unsigned char>(*start))) start++;
  char letter = *start;
  const char* operand = letter == '\0' ? start : start + 1;
  run.expr_errors = 0;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  switch (letter) {
    case 'T':
      if (operand[0] == ':') {  // no conditioner: the line's end is known
        run.cond_flag = 1;
        type_text(run, operand + 1, line + length);
      } else {
        run_instruction(run, do_type, operand);
      }
      break;
    case 'A': run_instruction(run, do_accept, operand); break;
    case 'M': run_instruction(run, do_match, operand); break;
    case 'C': run_instruction(run, do_compute, operand); break;
    case 'J': run_instruction(run, do_jump, operand); break;
    case 'U': run_instruction(run, do_use, operand); break;
    case 'E': run_instruction(run, do_end, operand); break;
    case 'R': break;
    case '*': note_label(run, line, run.program.line_number); break;
    case ':': do_continuation(run, start); break;
    default: report_error(run, ERR_UNKNOWN_STATEMENT, line);
  }
}
