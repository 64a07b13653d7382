// src/assist/structure.h: what an editor draws over a lesson's structure: its labelled blocks
// folded (question to question, routine by routine) and its runs of remarks; over each label
// line how many jumps and calls reach it, over the first line a way to run the lesson; and
// the links a reader cannot see: after TY: and TN: the M: they test, after J: and U: the line
// they go to.
#ifndef PILOT_ASSIST_STRUCTURE_H
#define PILOT_ASSIST_STRUCTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "assist/lesson.h"

namespace pilot::assist {

struct folding_range {
  int64_t start_line = 0;  // the editor's lines, from 0: the line that stays in view
  int64_t end_line = 0;    // the last line folded under it
  bool remarks = false;    // a run of remarks, which editors may fold as comments
};
std::vector<folding_range> folding_ranges(const lesson& l);

// The command a lens runs in the editor; empty for a lens that only says something.
constexpr const char* RUN_LESSON_COMMAND = "pilot.runLesson";

struct code_lens {
  text_range range;   // the line it stands over
  std::string title;  // "Run this lesson", "2 jumps, 1 call"
  std::string command;
};
std::vector<code_lens> code_lenses(const lesson& l, position_encoding encoding);

struct inlay_hint {
  text_position position;
  std::string label;  // "M: line 12", "line 30"
};
// The hints of the lines from `range.start.line` to `range.end.line`.
std::vector<inlay_hint> inlay_hints(const lesson& l, const text_range& range,
                                    position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_STRUCTURE_H
