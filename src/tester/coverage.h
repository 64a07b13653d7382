// src/tester/coverage.h: which lines of a lesson the scenarios ran, and how its conditions
// went; reported in the form of line-coverage tools, or as JSON for other tools.
//
// Lines to run are the instructions, continuations and unknown lines. Empty lines, remarks
// and label lines are not: a label line reached by a jump or passed by a search is read, not
// run, so counting it would call a well-tested label untested. They are listed with "-".
#ifndef PILOT_TESTER_COVERAGE_H
#define PILOT_TESTER_COVERAGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "tester/lesson_file.h"
#include "tester/scenario_run.h"

namespace pilot::tester {

struct lesson_coverage {
  lesson_file lesson;
  line_counts counts;
  size_t scenarios = 0;  // that ran it
};

struct coverage_summary {
  size_t lines_to_run = 0;
  size_t lines_run = 0;
  std::vector<line_no> never_run;
  size_t conditions = 0;            // lines with a conditioner
  size_t conditions_both_ways = 0;  // of them, those that both held and failed
  std::vector<line_no> conditions_not_run;
  std::vector<line_no> never_held;    // ran, but the condition never held
  std::vector<line_no> never_failed;  // ran, but the condition always held
};

coverage_summary summarize_coverage(const lesson_coverage& c);

// One scenario's result, for the JSON report.
struct scenario_entry {
  std::string file;
  int line = 0;
  std::string name;
  std::string lesson;
  bool passed = false;
};

// Every line with its count (##### for never run, - for no line to run), then the summary.
std::string coverage_text(const std::vector<lesson_coverage>& lessons);

// The results and the coverage as one JSON document.
std::string coverage_json(const std::vector<lesson_coverage>& lessons,
                          const std::vector<scenario_entry>& results);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_COVERAGE_H
