// src/assist/lesson.h: a lesson as an editor holds it while it is typed: its text, edited
// whole or a range at a time, the lines of that text as the editor counts them, and what the
// checker finds in it and what it names, each worked out once per text and only when asked.
//
// The language server keeps one per open document (src/lsp/document.h); the playground keeps
// one for its editor. Every answer of this part (src/assist/*.h) takes one.
#ifndef PILOT_ASSIST_LESSON_H
#define PILOT_ASSIST_LESSON_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "assist/positions.h"
#include "check/checker.h"
#include "check/mentions.h"

namespace pilot::assist {

// A lesson larger than this is not checked, and the editor says so: it is forty times the
// largest lesson of the examples' kind a teacher would type (10,000 lines of some 20 bytes),
// and checking it again at every keystroke would make the editor wait.
constexpr size_t MAX_LESSON_BYTES = 8 * 1024 * 1024;

// One change of the text: its range's text replaced by `text`, or, without a range, the
// whole text.
struct text_change {
  bool has_range = false;
  text_position start, end;
  std::string text;
};

class lesson {
 public:
  // The name the findings give the lesson, as pilot-check names a file: "capitals.pil".
  explicit lesson(std::string name = "lesson") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::string& text() const { return text_; }
  const line_index& lines() const { return lines_; }
  bool too_large() const { return text_.size() > MAX_LESSON_BYTES; }

  void set_text(std::string text);
  // Applies the changes in order, each to the text the one before left.
  void apply_changes(const std::vector<text_change>& changes, position_encoding encoding);
  // The rules the checker applies; the findings are worked out again.
  void set_rules(const check::rule_set& rules);

  const check::check_options& options() const { return options_; }

  // What the checker finds: nothing for a lesson too large to check.
  const check::check_result& checked() const;
  // Every place that names a label or a variable, in order; none in a lesson too large.
  const std::vector<check::mention>& mentions() const;

  // The lesson with every safe fix applied, round after round as pilot-check --fix applies
  // them, and how many were applied.
  struct all_fixed {
    std::string text;
    size_t applied = 0;
  };
  const all_fixed& fixed() const;

 private:
  std::string name_;
  std::string text_;
  line_index lines_;
  check::check_options options_;
  // Worked out when first asked for, for the text as it is.
  mutable bool checked_ = false;
  mutable check::check_result result_;
  mutable bool surveyed_ = false;
  mutable std::vector<check::mention> mentions_;
  mutable bool fixed_done_ = false;
  mutable all_fixed fixed_;
};

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_LESSON_H
