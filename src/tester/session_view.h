// src/tester/session_view.h: an output shown as the teacher reads it in a report: line by
// line, with the learner's answers where they were typed, and against the expected output.
//
// Each line has a mark in front: "  " a line printed and expected, "- " a line expected but not
// printed, "+ " a line printed but not expected, "> " an answer the learner typed. Lines are
// written as in a scenario file (src/tester/escapes.h), so a printed line can be copied into
// the scenario's "|" lines.
#ifndef PILOT_TESTER_SESSION_VIEW_H
#define PILOT_TESTER_SESSION_VIEW_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tester/scenario_run.h"

namespace pilot::tester {

// A diff of at most this many lines is shown whole; a longer one shows the changes with a few
// lines around them.
constexpr size_t MAX_WHOLE_DIFF_LINES = 40;
constexpr size_t DIFF_CONTEXT_LINES = 3;
// Reports show no more lines of a diff or a session than this.
constexpr size_t MAX_SHOWN_LINES = 200;
// A longer line is shown cut, with the count of the bytes left out.
constexpr size_t MAX_SHOWN_LINE_CHARS = 500;
// A session longer than this shows its first and last lines.
constexpr size_t MAX_SESSION_LINES = 40;
constexpr size_t SESSION_HEAD_LINES = 10;

// The answers typed, by where they were typed.
struct typed_answers {
  const std::vector<answer_mark>& marks;
  const std::vector<std::string>& answers;
};

// The expected output against the actual one, each line after `indent`.
std::string show_output_diff(std::string_view expected, std::string_view actual,
                             const typed_answers& typed, const std::string& indent);

// The actual output with the answers, each line after `indent`.
std::string show_session(std::string_view actual, const typed_answers& typed,
                         const std::string& indent);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SESSION_VIEW_H
