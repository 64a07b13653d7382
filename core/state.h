// core/state.h: the interpreter's global state, one instance each, living for the whole run.
#ifndef PILOT_CORE_STATE_H
#define PILOT_CORE_STATE_H

#include <cstdint>

#include "core/limits.h"

// The place just behind one line of the program file: its number, and the byte offset at
// which the next line begins. Jumps and returns go back to such places.
struct line_mark {
  line_no line;
  int64_t offset;
};

extern line_no line_number;  // lines read since the program was opened or rewound; 0 at start
extern int trace;            // 1 when the run echoes lines and dumps its tables; 0 at start

extern int cond_flag;    // value of the last condition an instruction evaluated; 0 at start
extern int match_flag;   // result of the last keyword a match tried; 1 at start
extern int expr_errors;  // expression errors counted on the current line; cleared per line

extern int scan_pos;                     // where the scanner goes on in its text
extern int token_start;                  // where the most recent token began
extern char token[MAX_TOKEN_CHARS + 1];  // the most recent token

extern char answer[MAX_TEXT_CHARS + 1];  // the last line an accept read; empty at start

extern line_mark routine_stack[MAX_ROUTINE_DEPTH];  // the U: lines of the open routines
extern int routine_depth;                           // routines entered, not ended; 0..10

// Lines the driver may still run before it ends the run as at the end of the file; 0 means
// no limit. Only a harness that runs arbitrary programs sets it.
extern int64_t line_budget;

// Puts every global, the symbol and label tables included, back to its start value.
void reset_state();

#endif  // PILOT_CORE_STATE_H
