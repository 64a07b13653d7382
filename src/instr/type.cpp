// src/instr/type.cpp: the type instruction.
#include <string>

#include "instr/handlers.h"
#include "lang/interpolate.h"

void do_type(run_state& run, const char* text) {
  std::string& expanded = run.expansion;
  if (!interpolate(run, text, expanded)) return;  // already reported
  expanded += '\n';
  run.out.bytes(expanded.data(), expanded.size());
}
