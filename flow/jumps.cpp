// flow/jumps.cpp: the control-flow instructions.
#include "flow/jumps.h"

#include "core/dispatch.h"
#include "core/driver.h"
#include "core/program_file.h"
#include "core/report.h"
#include "core/state.h"
#include "flow/labels.h"

namespace {

// The label name: the text after the colon without its first character, normally a blank.
const char* label_name(const char* text) { return text[0] == '\0' ? text : text + 1; }

}  // namespace

void do_jump(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  get_to_label(label_name(operand));
}

void do_use(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  // Checked before the label is looked for.
  if (routine_depth == MAX_ROUTINE_DEPTH) fatal_error(ERR_NESTING, nullptr);
  routine_stack[routine_depth++] = current_mark();
  get_to_label(label_name(operand));
}

void do_end(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  if (routine_depth == 0) end_run(RUN_OK);
  get_to_line(routine_stack[--routine_depth]);
}
