// core/state.cpp: the global state and its start values.
#include "core/state.h"

#include "core/program_file.h"
#include "flow/labels.h"
#include "instr/handlers.h"
#include "vars/symbols.h"

// Holds the globals through which the reader, scanner, evaluator and handlers pass their results,
// and puts them back to these same start values on request.
line_no line_number = 0;
int trace = 0;
int cond_flag = 0;
int match_flag = 1;
int expr_errors = 0;
int scan_pos = 0;
int token_start = 0;
char token[MAX_TOKEN_CHARS + 1] = "";
char answer[MAX_TEXT_CHARS + 1] = "";
line_mark routine_stack[MAX_ROUTINE_DEPTH] = {};
int routine_depth = 0;
int64_t line_budget = 0;

void reset_state() {
  line_number = 0;
  trace = 0;
  cond_flag = 0;
  match_flag = 1;
  expr_errors = 0;
  scan_pos = 0;
  token_start = 0;
  token[0] = '\0';
  answer[0] = '\0';
  // The entries of routine_stack may stay, since depth 0 counts none as open.
  routine_depth = 0;
  line_budget = 0;
  clear_symbols();
  clear_labels();
  close_program_file();
  reset_input();
}
