// src/instr/type.cpp: the type instruction.
#include "instr/handlers.h"
#include "lang/interpolate.h"

namespace pilot {

void do_type(run_state& run, const char* text) { print_expanded_line(run, text); }

}  // namespace pilot
