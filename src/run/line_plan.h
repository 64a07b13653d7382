// src/run/line_plan.h: what a line run again and again does, cut once.
//
// A plan covers the plainest computes and jumps: "C: #N = <plain expression>" with the
// variable already made, and "J:", each with no conditioner or a relation of two plain
// expressions (lang/expr_plan.h, lang/relation.h). Such a line can fail only by a division by
// zero, which its plan leaves to the text. Any other instruction with no conditioner or such
// a relation is planned as a HANDLER: its handler is called with its text, the statement cut
// once. Every other line is planned as TEXT, and its text runs through execute_line. The
// instruction table (run/instructions.h) names each letter's planner and handler; the line
// cache (run/line_cache.h) plans a whole line by them.
#ifndef PILOT_RUN_LINE_PLAN_H
#define PILOT_RUN_LINE_PLAN_H

#include <cstdint>

#include "lang/expr_plan.h"
#include "lang/relation.h"
#include "state/run_state.h"

namespace pilot {

struct instruction;  // a row of the instruction table (run/instructions.h)

struct line_plan {
  enum kind : uint8_t { TEXT, COMPUTE, JUMP, HANDLER };
  kind action = TEXT;
  bool conditioned = false;  // the relation decides whether the action is done
  relation_plan condition;
  symbol* target = nullptr;          // COMPUTE: the numeric variable set
  expr_plan value;                   // COMPUTE: its new value
  const char* label = nullptr;       // JUMP: the label's name, inside the text planned
  const instruction* row = nullptr;  // HANDLER: the instruction, whose handler runs
  uint8_t text_at = 0;               // HANDLER: where its text begins, behind the first colon
  // The bytes at the start of the line that the plan follows from: every other line that
  // begins with them (and, for a TEXT or COMPUTE plan, has no more) has the same plan, a
  // jump's label apart. Variables, once made, stay, so a plan stays right.
  size_t read_bytes = 0;
};

// Plans an instruction's action from its text (after the operand's first colon), as its
// handler would take it; false when the text is not of the kind planned. Reports nothing.
using line_planner = bool (*)(run_state& run, const char* text, line_plan& plan);

// C: with a numeric variable already made and a plain expression.
bool plan_compute(run_state& run, const char* text, line_plan& plan);
// J: to the label its text names.
bool plan_jump(run_state& run, const char* text, line_plan& plan);

}  // namespace pilot

#endif  // PILOT_RUN_LINE_PLAN_H
