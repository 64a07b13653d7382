// src/run/line_cache.cpp: the lines of loops, kept and cut once.
#include "run/line_cache.h"

#include <cstring>

#include "base/number.h"
#include "base/scanner.h"
#include "base/statement.h"
#include "flow/labels.h"
#include "run/dispatch.h"

namespace pilot {

namespace {

size_t slot_of(int64_t offset, size_t slots) {
  return static_cast<size_t>((static_cast<uint64_t>(offset) * 0x9E3779B97F4A7C15ULL) >> 56) % slots;
}

// "C: #N = <plain expression>" with a variable already made: what do_compute does.
bool plan_compute(run_state& run, const char* text, line_plan& plan) {
  scanner s{text};
  const char* name = next_token(s);
  if (name == nullptr || name[0] != '#') return false;
  plan.target = run.symbols.find(name);
  if (plan.target == nullptr) return false;
  const char* equals = next_token(s);
  if (equals == nullptr || equals[0] != '=') return false;
  return plan_expression(run.symbols, s, plan.value);
}

// Cuts the line by read_statement, as execute_line does; a TEXT plan for anything but a
// compute or a jump, with no conditioner or a plain relation.
void plan_line(run_state& run, const char* line, line_plan& plan) {
  plan.action = line_plan::TEXT;
  statement st = read_statement(line);
  if (st.kind != statement_kind::instruction || !st.parts.has_colon) return;
  switch (st.parts.conditioner) {
    case conditioner_kind::none: plan.conditioned = false; break;
    case conditioner_kind::relation:
      if (!plan_relation(run, st.operand, plan.condition)) return;
      plan.conditioned = true;
      break;
    default: return;  // Y and N read the match flag: the text runs
  }
  switch (st.letter) {
    case 'C':
      if (plan_compute(run, st.parts.text, plan)) plan.action = line_plan::COMPUTE;
      return;
    case 'J':
      plan.label = jump_label_name(st.parts.text);
      plan.action = line_plan::JUMP;
      return;
    default: return;
  }
}

}  // namespace

const kept_line* line_cache::pass(program_reader& reader) {
  if (slots_ == nullptr) return nullptr;
  int64_t at = reader.next_offset();
  if (at < 0) return nullptr;
  const kept_line& kept = slots_[slot_of(at, SLOTS)];
  if (kept.start != at || kept.generation != reader.generation()) return nullptr;
  return reader.pass_line(kept.start, kept.end) ? &kept : nullptr;
}

const kept_line* line_cache::keep(run_state& run, const char* line, size_t length) {
  const program_reader::line_span& span = run.program.last_span();
  if (!span.whole || !span.read_before || !run.program.trusted()) return nullptr;
  if (slots_ == nullptr) slots_.reset(new kept_line[SLOTS]);
  kept_line& kept = slots_[slot_of(span.start, SLOTS)];
  kept.start = span.start;
  kept.end = span.end;
  kept.generation = run.program.generation();
  std::memcpy(kept.text, line, length + 1);
  kept.length = length;
  plan_line(run, kept.text, kept.plan);
  return &kept;
}

void run_kept_line(run_state& run, const kept_line& line) {
  const line_plan& plan = line.plan;
  // The observer is told of conditions, which only execute_line does.
  if (plan.action == line_plan::TEXT || run.observer != nullptr) {
    execute_line(run, line.text, line.length);
    return;
  }
  int holds = 1;
  int16_t value = 0;
  // A division by zero: the text is run, and reports it.
  if ((plan.conditioned && !run_relation_plan(plan.condition, holds)) ||
      (holds != 0 && plan.action == line_plan::COMPUTE && !run_expr_plan(plan.value, value))) {
    execute_line(run, line.text, line.length);
    return;
  }
  run.expr_errors = 0;
  run.cond_flag = holds;
  if (holds == 0) return;
  if (plan.action == line_plan::COMPUTE) {
    set_number(*plan.target, value);
  } else {
    get_to_label(run, plan.label);
  }
}

}  // namespace pilot
