// src/check/flow_paths.h: the walks that follow a fact along the paths of a lesson, over its
// graph (src/check/flow_graph.h): whether the answer a Y or N tests has been tested by an M:,
// and whether a variable has been created, at the top of each block.
//
// Both are linear in the blocks and their edges: the first carries one fact, which changes at
// most once per block; the second carries one per variable that a block uses before it
// creates it, and stops after MAX_PATH_STEPS steps in all, so that a lesson of thousands of
// such variables across thousands of blocks is still checked in time (its later variables
// are then not reported).
#ifndef PILOT_CHECK_FLOW_PATHS_H
#define PILOT_CHECK_FLOW_PATHS_H

#include <cstdint>
#include <vector>

#include "check/flow_graph.h"

namespace pilot::check {

// Per block: whether a path can bring to its top a new answer that no M: has tested since its
// A:, and an A: (or the U: of a routine that asks) that took one.
struct untested_answers {
  std::vector<uint8_t> at_top;
  std::vector<line_no> line;  // pilot's number of that line
  std::vector<uint16_t> column;
};
untested_answers find_untested_answers(const lesson_graph& g, const std::vector<uint8_t>& reached);

// A use of a variable that some path reaches before any C: or A: has created it.
struct uncreated_use {
  int use = -1;  // by its place in variable_paths::exposed
  int via = -1;  // the block the first such path comes from into the use's block; -1: the top
};

// Steps of the walk for variables, in all, per block of the lesson and beyond a start.
constexpr long PATH_STEPS_PER_BLOCK = 64;
constexpr long PATH_STEPS_AT_LEAST = 1000000;

std::vector<uncreated_use> find_uncreated_uses(const lesson_graph& g, const lesson_facts& facts);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_PATHS_H
