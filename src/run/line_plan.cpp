// src/run/line_plan.cpp: plans of lines, made as their handlers would read them.
#include "run/line_plan.h"

#include "base/scanner.h"
#include "base/statement.h"
#include "run/instructions.h"

namespace pilot {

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

bool plan_jump(run_state&, const char* text, line_plan& plan) {
  plan.label = jump_label_name(text);
  plan.action = line_plan::JUMP;
  return true;
}

void plan_line(run_state& run, const char* line, size_t length, line_plan& plan) {
  plan.action = line_plan::TEXT;
  plan.read_bytes = length;
  statement st = read_statement(line);
  if (st.kind != statement_kind::instruction || !st.parts.has_colon) return;
  const instruction* row = find_instruction(st.letter);
  if (row == nullptr || row->plan == nullptr) return;
  switch (st.parts.conditioner) {
    case conditioner_kind::none: plan.conditioned = false; break;
    case conditioner_kind::relation:
      if (!plan_relation(run, st.operand, plan.condition)) return;
      plan.conditioned = true;
      break;
    default: return;  // Y and N read the match flag: the text runs
  }
  if (!row->plan(run, st.parts.text, plan)) {
    plan.action = line_plan::TEXT;
    return;
  }
  // A jump's plan reads no more than its conditioner, when the relation ends at the colon
  // (a word may hold a colon and go on behind it): its label is the line's own.
  size_t colon = static_cast<size_t>(st.parts.text - 1 - line);
  if (plan.action == line_plan::JUMP &&
      (!plan.conditioned || static_cast<size_t>(plan.condition.end_at) ==
                                colon - static_cast<size_t>(st.operand - line))) {
    plan.read_bytes = colon + 1;
  }
}

}  // namespace pilot
