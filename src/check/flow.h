// src/check/flow.h: the static walk of a lesson's paths: its blocks (src/check/lesson_facts.h)
// joined by falling through, J:, U: and E:, without running a line.
//
// A U: is followed into its routine, and a routine from which an E: can be reached returns
// to the line after the U: (the walk follows no E: back, so it never mixes two callers).
// Conditions are not evaluated: a conditional jump may go either way. The walk finds the
// lines no path reaches, routines that are run into or never end, Y and N conditioners with
// no M: before them, loops that only the answer can end, and nesting of routine calls.
#ifndef PILOT_CHECK_FLOW_H
#define PILOT_CHECK_FLOW_H

#include <cstdint>
#include <vector>

#include "check/finding.h"
#include "check/lesson_facts.h"

namespace pilot::check {

// A finding the walk makes before the second reading has the line's text: `line` is pilot's
// number of the line, `column` counts from the first byte of pilot's line.
struct flow_finding {
  line_no line = 0;
  int column = 1;
  int width = 0;  // of the place concerned; 0: to the end of the line
  finding f;      // rule, severity, message and notes (with an editor's line numbers)
};

struct flow_facts {
  std::vector<uint8_t> reached;        // per block: REACHED_* bits
  std::vector<uint8_t> matched_in;     // per block: some path to its top has run an M:
  std::vector<flow_finding> findings;  // in order of their lines
};

constexpr uint8_t REACHED_MAIN = 1;     // reached with no routine open
constexpr uint8_t REACHED_ROUTINE = 2;  // reached inside a routine

// Walks the lesson; the blocks' targets must be resolved (block::target).
flow_facts walk_flow(const lesson_facts& facts, const rule_set& rules);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_H
