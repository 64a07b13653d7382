// src/tester/verdict.h: a run held against its scenario: passed, or what went wrong, written
// for the teacher.
#ifndef PILOT_TESTER_VERDICT_H
#define PILOT_TESTER_VERDICT_H

#include <cstdint>
#include <string>

#include "tester/lesson_file.h"
#include "tester/scenario.h"
#include "tester/scenario_run.h"

namespace pilot::tester {

// The lines of a loop named in a report, at most.
constexpr size_t MAX_LOOP_LINES_SHOWN = 20;

struct verdict {
  bool passed = false;
  std::string report;  // under the FAIL line: every line begins with `indent`
};

// Judges the run `outcome` of `s` on `lesson`; `max_lines` is the budget it ran with.
verdict judge_run(const scenario& s, const lesson_file& lesson, const run_outcome& outcome,
                  int64_t max_lines, const std::string& indent);

// A scenario whose lesson could not be run.
verdict judge_unrunnable(const std::string& problem, const std::string& indent);

// "line 12" or "lines 3, 5-9 and 12", of a sorted list without repeats.
std::string name_lines(const std::vector<line_no>& lines);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_VERDICT_H
