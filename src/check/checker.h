// src/check/checker.h: pilot-check's library entry: a lesson in, its findings out, as values.
//
// The lesson is read the way the interpreter reads it (its line rules, statements, label
// names, conditioners and condition split are the interpreter's own, from src/base/), but
// nothing of it is run. Two readings: the first gathers the labels, the variables and the
// blocks of the lesson, the walk of its paths follows, and the second applies every rule to
// every line. Time is linear in the lesson's size; memory grows with its labels, variables
// and jumps, never with its other lines, nor with its findings when they are handed to a sink.
#ifndef PILOT_CHECK_CHECKER_H
#define PILOT_CHECK_CHECKER_H

#include <string>
#include <string_view>
#include <vector>

#include "base/byte_source.h"
#include "check/finding.h"
#include "check/rules.h"

namespace pilot::check {

struct check_options {
  rule_set rules;  // which rules report
};

struct check_result {
  std::vector<finding> findings;  // in order of line and column
  // Empty, or why the bytes were not checked, in a few words that follow the file's name:
  // "holds NUL bytes, as a binary file does: it is not a lesson".
  std::string problem;
};

// Checks a lesson from any source, handing every finding to `sink` as it is made; it is read
// twice from its start. Returns "" or the problem, as check_result::problem says it: when the
// lesson changed while it was checked, the findings handed over are of a lesson that is no
// more.
std::string check_source(std::string_view file_name, byte_source& source,
                         const check_options& options, finding_sink& sink);

// Checks a lesson held in memory; `file_name` is what the findings name.
check_result check_lesson(std::string_view file_name, std::string_view bytes,
                          const check_options& options = check_options());

// Checks a lesson from any source; it is read twice from its start.
check_result check_source(std::string_view file_name, byte_source& source,
                          const check_options& options = check_options());

}  // namespace pilot::check

#endif  // PILOT_CHECK_CHECKER_H
