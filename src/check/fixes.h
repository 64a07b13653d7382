// src/check/fixes.h: a lesson with the safe fixes of its findings applied (src/check/finding.h),
// as lines that know where they came from, so that the change can also be shown as a unified
// diff. Nothing here touches a file.
#ifndef PILOT_CHECK_FIXES_H
#define PILOT_CHECK_FIXES_H

#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/finding.h"

namespace pilot::check {

// What a fix changed, worded for a report: "`yes,` became `yes`", "inserted `:`".
std::string fix_description(const finding& f, std::string_view line_text);

class fixed_lesson {
 public:
  explicit fixed_lesson(std::string_view bytes);

  // Applies the safe fixes of `findings` (found in the lesson as it is now), except one that
  // overlaps a fix applied before it on its line; returns the findings whose fixes it applied,
  // with what each changed.
  struct applied {
    finding f;
    std::string change;  // fix_description
  };
  std::vector<applied> apply(const std::vector<finding>& findings);

  std::string bytes() const;
  bool changed() const;
  // The change since the lesson was read, as `diff -u` shows it, both sides named `name`;
  // empty when nothing changed.
  std::string unified_diff(const std::string& name) const;

 private:
  struct line {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n" or "" (the last line of a file without one)
    int origin;        // its line in the lesson as read, or -1 for one a fix added
    bool changed;
  };
  static std::vector<line> split(std::string_view bytes);

  std::string mark_;  // a byte-order mark at the start, which columns do not count
  std::vector<line> original_, lines_;
};

// A fix can make room for another (a keyword's comma, then its case), and a fix overlapping
// one applied waits a round: rounds go on while any applies, this many at most.
constexpr int MAX_FIX_ROUNDS = 8;

// The lesson with its safe fixes applied, round after round, and the findings left after,
// for pilot-check --fix and the editors' "fix all".
struct fixing {
  fixed_lesson lesson;
  std::vector<fixed_lesson::applied> applied;
  check_result left;
};
// `first` is what the checker found in `bytes`, named `name`, with `options`.
fixing fix_rounds(std::string_view name, std::string_view bytes, const check_options& options,
                  check_result first);

// Lines of context around each change in the diff, as diff -u has.
constexpr int DIFF_CONTEXT_LINES = 3;

}  // namespace pilot::check

#endif  // PILOT_CHECK_FIXES_H
