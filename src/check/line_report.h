// src/check/line_report.h: findings about the line being read, with the line's text and the
// columns an editor shows.
#ifndef PILOT_CHECK_LINE_REPORT_H
#define PILOT_CHECK_LINE_REPORT_H

#include <string>
#include <string_view>
#include <vector>

#include "base/line_splitter.h"
#include "check/char_columns.h"
#include "check/finding.h"
#include "check/fix_limit.h"
#include "check/lesson_facts.h"
#include "check/rules.h"

namespace pilot::check {

// Findings go to the sink a physical line at a time, in order of their columns.
class line_report {
 public:
  line_report(const std::string& file, const rule_set& rules, finding_sink& sink)
      : file_(file), rules_(rules), sink_(sink) {}

  // The line that findings are about from now on; lines come in order.
  void begin(const source_line& line) {
    if (line.physical != physical_) hand_over();
    physical_ = line.physical;
    line_ = &line;
    chars_.take(line);
  }
  // A last finding, which need not be about the line (a Ctrl-Z behind it); then everything is
  // handed over.
  void end(finding* last);
  const source_line& line() const { return *line_; }
  bool is_on(rule_id rule) const { return rules_.is_on(rule); }

  // A finding at `text_column` of pilot's line (counted from 1), `width` bytes wide; null when
  // the rule is off. The pointer is good until the next add.
  finding* add(rule_id rule, int text_column, int width, std::string message);

  // A note about the same line, or about another place (its columns in bytes and in
  // characters).
  void note_here(finding* f, int text_column, std::string message) const;
  static void note(finding* f, line_no physical, int column, int char_column, std::string message);
  // A fix on this line: `width` bytes from `text_column` replaced by `text`; `safe` when it
  // is no guess (src/check/finding.h). False, with no fix made, when the line would pass the
  // line limit (src/check/fixes.h), or passes it already.
  bool fix(finding* f, int text_column, int width, std::string text, bool safe) const;

  // A finding the flow walk made for this line.
  void add_flow(finding f, int text_column, int width);

  // The column in pilot's line (counted from 1) of a byte of its text.
  int column_of(const char* p) const { return static_cast<int>(p - line_->text) + 1; }
  int physical_column(int text_column) const { return line_->column + text_column - 1; }
  int char_column(int text_column) const { return chars_.of(physical_column(text_column)); }

 private:
  // Whether a fix of `width` bytes from the physical `column` to `text` keeps the line within
  // the limit.
  bool fits(int column, int width, std::string_view text) const;

  // The findings of the line so far to the sink, in order of their columns.
  void hand_over();

  const std::string& file_;
  const rule_set& rules_;
  finding_sink& sink_;
  std::vector<finding> out_;  // of the physical line being read
  line_no physical_ = 0;
  const source_line* line_ = nullptr;
  char_columns chars_;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LINE_REPORT_H
