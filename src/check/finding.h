// src/check/finding.h: what the checker reports about a lesson, as plain values.
//
// Lines are those an editor shows: physical lines counted from 1. They differ from pilot's
// line numbers only below a line longer than 254 characters, which pilot reads as several
// lines. Every column is given twice, counted from 1: `column` in bytes, for tools that convert
// places from a line's bytes themselves (the language server), and `char_column` in
// characters as editors count them (src/check/char_columns.h), which is what pilot-check
// prints, as text and as JSON.
#ifndef PILOT_CHECK_FINDING_H
#define PILOT_CHECK_FINDING_H

#include <string>
#include <vector>

#include "base/limits.h"
#include "check/rules.h"

namespace pilot::check {

// A remark about another place, or about the same one: "the label is defined here".
struct finding_note {
  line_no line = 0;
  int column = 1;
  int char_column = 1;
  std::string message;
};

// A change that fixes the finding: the bytes from `column` up to (not including) `end_column`
// of `line` replaced by `text`; equal columns insert. A safe fix makes the line do what it
// plainly means and nothing else (pilot-check --fix applies it); any other is a guess, such as
// a label spelt one letter off, or arithmetic reordered, which only an author can confirm.
struct fix_it {
  line_no line = 0;
  int column = 1;
  int end_column = 1;
  int char_column = 1;
  int char_end_column = 1;
  std::string text;
  bool safe = true;
};

struct finding {
  std::string file;
  line_no line = 0;
  int column = 1;
  int end_column = 1;  // just behind the last byte concerned; equal to column for a point
  int char_column = 1;
  int char_end_column = 1;
  severity level = severity::error;
  rule_id rule = rule_id::count;
  std::string message;
  // The line as pilot reads it, and the column of its first byte (1 unless a long line was
  // cut), for showing it under the finding.
  std::string source;
  int source_column = 1;
  std::vector<finding_note> notes;
  bool has_fix = false;
  fix_it fix;
};

// Takes the findings of a lesson as the second reading makes them, in order of line and
// column, so that a caller can print them as they come and keep none.
class finding_sink {
 public:
  virtual ~finding_sink() = default;
  // `f` may be moved from.
  virtual void take(finding& f) = 0;
};

// Counts of a list of findings by severity.
struct finding_counts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
finding_counts count_findings(const std::vector<finding>& findings);

// Sets every character column of the finding, its fix and its notes to the byte column, for
// tools that count a line's bytes (Vim's quickfix list reads `%c` so).
void show_byte_columns(finding& f);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FINDING_H
