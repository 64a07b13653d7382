// src/run/instructions.h: the one table from an instruction's letter to what runs it and what
// plans it.
//
// The dispatcher (run/dispatch.h) runs a line's instruction by its row; the line cache
// (run/line_cache.h) plans a line kept by the same row, so a letter is looked up in one place.
#ifndef PILOT_RUN_INSTRUCTIONS_H
#define PILOT_RUN_INSTRUCTIONS_H

#include <cstddef>
#include <iterator>

#include "base/ascii_case.h"
#include "base/statement.h"
#include "flow/jumps.h"
#include "instr/handlers.h"
#include "run/line_plan.h"
#include "state/run_state.h"

namespace pilot {

// Runs an instruction whose conditioner held, with its text: everything after the operand's
// first colon.
using instruction_handler = void (*)(run_state& run, const char* text);

struct instruction {
  char letter;  // as read_statement gives it, upper case
  instruction_handler run;
  line_planner plan;  // null: the instruction is never planned, its text always runs
};

constexpr instruction INSTRUCTIONS[] = {
    {'T', do_type, nullptr},         {'A', do_accept, nullptr}, {'M', do_match, nullptr},
    {'C', do_compute, plan_compute}, {'J', do_jump, plan_jump}, {'U', do_use, nullptr},
    {'E', do_end, nullptr},
};

// The table holds the instructions of the statement cut's letters (base/statement.h), in
// their order: a letter added there without a row here, or a row without its letter, fails
// the build.
constexpr bool rows_follow_the_letters() {
  size_t row = 0;
  for (const statement_letter& l : STATEMENT_LETTERS) {
    if (l.kind != statement_kind::instruction) continue;
    if (row == std::size(INSTRUCTIONS) || INSTRUCTIONS[row].letter != l.letter) return false;
    row++;
  }
  return row == std::size(INSTRUCTIONS);
}
static_assert(rows_follow_the_letters(), "a row of INSTRUCTIONS for each instruction letter");

// Whether a line that begins with this byte, the letter of an instruction in either case,
// has a planner; derived from the table when the program starts (a build with the
// undefined-behaviour sanitizer does not take a function's address as a constant).
struct planned_letters {
  bool planned[256] = {};
  planned_letters() {
    for (const instruction& row : INSTRUCTIONS) {
      if (row.plan == nullptr) continue;
      planned[static_cast<unsigned char>(row.letter)] = true;
      planned[static_cast<unsigned char>(ascii_lower(row.letter))] = true;
    }
  }
};
inline const planned_letters PLANNED_LETTERS;

// The row of a letter that read_statement takes for an instruction; null for any other.
inline const instruction* find_instruction(char letter) {
  for (const instruction& row : INSTRUCTIONS) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

}  // namespace pilot

#endif  // PILOT_RUN_INSTRUCTIONS_H
