// instr/type.cpp: the type instruction.
#include <string>

#include "core/dispatch.h"
#include "core/output.h"
#include "core/state.h"
#include "instr/handlers.h"
#include "vars/interpolate.h"

void do_type(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  // Kept between calls: a long lesson types without allocating a buffer per line.
  static std::string expanded;
  if (interpolate(operand, expanded) != 0) return;  // already reported
  expanded += '\n';
  out_bytes(expanded.data(), expanded.size());
}
