// src/check/flow.h: the static walk of a lesson's paths over its blocks (src/check/flow_graph.h),
// without running a line: what is reached and how, routines, loops and nesting, as facts.
// The words for them are src/check/flow_report.h's.
//
// A U: is followed into its routine, and a routine from which an E: can be reached returns
// to the line after the U: (the walk follows no E: back, so it never mixes two callers).
// Conditions are not evaluated: a conditional jump may go either way.
#ifndef PILOT_CHECK_FLOW_H
#define PILOT_CHECK_FLOW_H

#include <cstdint>
#include <vector>

#include "check/flow_paths.h"
#include "check/lesson_facts.h"
#include "check/loop_counters.h"

namespace pilot::check {

// The steps the walk of menus' parts may take in all, per block and beyond a start, so that a
// lesson of many menus is still checked in linear time (the parts beyond are not reported).
constexpr long MENU_STEPS_PER_BLOCK = 16;
constexpr long MENU_STEPS_AT_LEAST = 100000;

constexpr uint8_t REACHED_MAIN = 1;     // reached with no routine open
constexpr uint8_t REACHED_ROUTINE = 2;  // reached inside a routine

// A routine, by the block of its label, and the first reached U: that calls it.
struct routine_fact {
  int routine = -1;
  int caller = -1;
  bool no_end = false;         // no E: can be reached from it
  bool run_into = false;       // the block above runs on into it
  bool run_from_main = false;  // and that block is reached with no routine open
};

// Blocks no path reaches, from `first` to `last`, with the lines of code among them.
struct unreached_fact {
  int first = -1, last = -1;
  line_no first_code = 0, last_code = 0;
  int column = 1;  // of the first line of code
};

// A loop: a set of blocks that can run again and again.
struct loop_fact {
  bool endless = false;  // no way out at all; else only the answer decides the way out
  int head = -1;         // its first block
  int closing = -1;      // a block of it that ends in J:, or -1
  line_no ask_line = 0;  // its first A: (or the U: of a routine that asks)
  int ask_column = 1;
};

// A U: that calls its own routine again before that routine has ended.
struct recursion_fact {
  int caller = -1;  // the block of the U:
  int routine = -1;
  bool endless = false;  // no E: can end the routine first
};

// A J: that goes into a routine's lines from outside any routine, whose E: then ends the
// lesson; or one that leaves a routine for lines outside it, so that its call stays open.
struct routine_jump_fact {
  int jump = -1;     // the block of the J:
  int routine = -1;  // the routine jumped into, or left
  int caller = -1;   // the first U: that calls it
  bool into = false;
};

// A routine at the top of the lesson: the lesson begins in it, and its E: ends the lesson.
struct routine_at_start_fact {
  int routine = -1;
  int caller = -1;  // a U: that calls it, reached or not
};

// A jump over the lines right below it to the label right after them, whose lines those run
// on into: `JY: *RIGHT`, a reply to a wrong answer, `*RIGHT`, a reply to a right one.
struct branch_fall_fact {
  int jump = -1;    // the block of the conditional J:
  int branch = -1;  // the lines it jumps over, which run on
  int target = -1;  // the label block both ways come to
  int exit = -1;    // the label block the target's lines go on to
};

// A J: from a menu (a loop that asks) to lines outside it that end the lesson with E:, where
// the menu shows it means to be come back to: it has an E: of its own with a condition, or
// the part asks a question.
struct menu_part_fact {
  int jump = -1;  // the block of the J:
  int part = -1;  // the label block it goes to
  int end = -1;   // the block of the E: that ends the lesson
};

// A path that opens more routine calls at once than pilot allows.
struct nesting_fact {
  std::vector<int> calls;  // the blocks of the U: lines open before the last
  int last = -1;           // the block of the U: of one call too many; -1 when none is
};

struct flow_facts {
  std::vector<uint8_t> reached;     // per block: REACHED_* bits
  std::vector<uint8_t> matched_in;  // per block: some path to its top has run an M:
  std::vector<routine_fact> routines;
  std::vector<unreached_fact> unreached;
  std::vector<loop_fact> loops;
  std::vector<recursion_fact> recursions;
  nesting_fact nesting;
  std::vector<routine_jump_fact> routine_jumps;
  std::vector<routine_at_start_fact> routines_at_start;
  std::vector<branch_fall_fact> branch_falls;
  std::vector<menu_part_fact> menu_parts;
  std::vector<loop_counter_fact> loop_counters;
  untested_answers untested;             // the answer a Y or N tests, at each block's top
  std::vector<uncreated_use> uncreated;  // uses some path reaches before any creation
};

// Walks the lesson; the blocks' targets must be resolved (block::target).
flow_facts walk_flow(const lesson_facts& facts);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_H
