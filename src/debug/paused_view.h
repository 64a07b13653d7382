// src/debug/paused_view.h: a paused run's state as values: the line about to run, the
// routines open, the variables, the last answer and the two flags.
#ifndef PILOT_DEBUG_PAUSED_VIEW_H
#define PILOT_DEBUG_PAUSED_VIEW_H

#include <cstdint>
#include <string>
#include <vector>

#include "debug/lesson_map.h"
#include "state/run_state.h"

namespace pilot::debug {

// A line, with where the editor shows it.
struct view_line {
  line_no line = 0;
  editor_place place;
};

// An open routine: the U: line that entered it, and the routine's label ("*NAME").
struct view_routine {
  view_line use;
  std::string routine;
};

struct view_variable {
  std::string name;  // with its sigil
  std::string text;  // the text, or a number's printable form
  int16_t number = 0;
};

struct paused_view {
  view_line at;                        // the line about to run
  std::vector<view_routine> routines;  // the outermost first
  std::vector<view_variable> texts;    // "$" variables, by name
  std::vector<view_variable> numbers;  // "#" variables, by name
  std::string answer;                  // the last line an A: read
  int match_flag = 0;                  // the last match found a keyword (1) or not (0)
  int cond_flag = 0;                   // the last condition held (1) or not (0)

  // The routine the paused line is in: the innermost's label, or empty at the top.
  std::string current_routine() const { return routines.empty() ? "" : routines.back().routine; }
};

paused_view view_of(const run_state& run, const lesson_map& map, line_no line);

// The view as one JSON object, for the browser module:
// {"line":L,"physical":P,"column":C,"routines":[{"line":..,"physical":..,"routine":".."}],
//  "texts":[{"name":..,"text":..}],"numbers":[{"name":..,"text":..,"number":N}],
//  "answer":..,"match":M,"condition":C}
std::string view_json(const paused_view& view);

}  // namespace pilot::debug

#endif  // PILOT_DEBUG_PAUSED_VIEW_H
