// src/run/line_plan.cpp: plans of lines, made as their handlers would read them.
#include "run/line_plan.h"

#include "base/scanner.h"
#include "base/statement.h"

namespace pilot {

// Cuts a compute's or jump's text into plan fields, setting the action last, so a compute refused
// midway, say at a missing "=", leaves the action unchanged though target is already written.
bool plan_compute(run_state& run, const char* text, line_plan& plan) {
  scanner s{text};
  const char* name = next_token(s);
  if (name == nullptr || name[0] != '#') return false;
  plan.target = run.symbols.find(name);
  if (plan.target == nullptr) return false;
  const char* equals = next_token(s);
  if (equals == nullptr || equals[0] != '=') return false;
  if (!plan_expression(run.symbols, s, plan.value)) return false;
  plan.action = line_plan::COMPUTE;
  return true;
}

// Never refuses: the label's name comes from the text alone, with no look-up in the run's labels.
bool plan_jump(run_state&, const char* text, line_plan& plan) {
  plan.label = jump_label_name(text);
  plan.action = line_plan::JUMP;
  return true;
}

}  // namespace pilot
