// src/instr/handlers.h: the instructions that type, compute, accept and match.
//
// The dispatcher (src/run/dispatch.h) has evaluated the conditioner: each handler is called
// only when it holds, with the instruction's text, everything after its first colon.
#ifndef PILOT_INSTR_HANDLERS_H
#define PILOT_INSTR_HANDLERS_H

#include "lang/interpolate.h"
#include "state/run_state.h"

namespace pilot {

// T: prints its text with references replaced; also types continuation lines.
void do_type(run_state& run, const char* text);
// As do_type, for a text whose terminator is known to lie at `end`.
inline void type_text(run_state& run, const char* text, const char* end) {
  print_expanded_line(run, text, end);
}
// C: gives a variable a text ("$") or the value of an expression ("#").
void do_compute(run_state& run, const char* text);
// A: writes the prompt "> ", reads an answer and stores it in the variable named, if any.
void do_accept(run_state& run, const char* text);
// M: looks for keywords in the last answer; sets match_flag.
void do_match(run_state& run, const char* text);

// 1 when the keyword occurs in the text; an empty keyword never does.
int contains_text(const char* text, const char* keyword);

}  // namespace pilot

#endif  // PILOT_INSTR_HANDLERS_H
