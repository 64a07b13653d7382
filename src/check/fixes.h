// src/check/fixes.h: a lesson with the safe fixes of its findings applied (src/check/finding.h),
// round after round, and the unified diff of that change. Nothing here touches a file.
//
// A round takes the findings of a check of the lesson as they come, a line at a time, and
// writes the fixed lesson as it goes: memory holds the lesson as read, as it is, and the next
// one, with a few bytes for each line a fix changed and each fix made, never the findings.
#ifndef PILOT_CHECK_FIXES_H
#define PILOT_CHECK_FIXES_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/finding.h"

namespace pilot::check {

// What a fix changed, worded for a report: "`yes,` became `yes`", "inserted `:`".
std::string describe_change(std::string_view old_text, std::string_view new_text);

// A fix that was made, kept small: its place in the lesson as it was in its round, its rule,
// and where the bytes it replaced and the text it put in lie in fixed_lesson's store.
struct applied_fix {
  line_no line = 0;
  int column = 1;
  int char_column = 1;
  rule_id rule = rule_id::count;
  size_t text_at = 0;
  uint32_t old_size = 0;
  uint32_t new_size = 0;
};

// How the unified diff names the file, and whether it is for a terminal (a lesson's control
// bytes shown as \xNN, as findings show them) or for `patch` (the bytes as they are).
struct diff_style {
  std::string name;
  bool terminal = false;
};

class fixed_lesson {
 public:
  explicit fixed_lesson(std::string original);

  const std::string& original() const { return original_; }
  // The lesson with the fixes so far.
  const std::string& bytes() const { return changed() ? current_ : original_; }
  bool changed() const { return !changes_.empty(); }
  const std::vector<applied_fix>& applied() const { return applied_; }
  // What a fix that was made changed (describe_change).
  std::string change_of(const applied_fix& a) const;

  // A round from the findings of bytes(), in order of their lines: their safe fixes applied,
  // except one that overlaps a fix applied before it on its line, or one that would make its
  // line longer than pilot reads it whole. False when none was: the lesson stays as it was.
  bool apply(const std::vector<finding>& findings);
  // A round from a check of bytes(), named `name`; false too when the check found the bytes
  // no lesson.
  bool check_and_apply(std::string_view name, const check_options& options);

  // The change since the lesson was read, as `diff -u` shows it, written a hunk at a time;
  // nothing when nothing changed.
  void unified_diff(const diff_style& style,
                    const std::function<void(std::string_view)>& write) const;
  std::string unified_diff(const std::string& name) const;

 private:
  class round;
  // A line of the lesson as read that fixes changed, by its index, and how many lines it became.
  struct changed_line {
    uint32_t line;
    uint32_t count;
  };
  void keep_round(round& r);

  std::string original_, current_;
  std::vector<changed_line> changes_;  // in order of their lines
  std::vector<applied_fix> applied_;
  std::string texts_;  // for each fix made, the bytes it replaced and the text it put in
};

// A fix can make room for another (a keyword's comma, then its case), and a fix overlapping
// one applied waits a round: rounds go on while any applies, this many at most.
constexpr int MAX_FIX_ROUNDS = 16;

// The lesson with its safe fixes applied, round after round, and the findings left after,
// for the editors' "fix all".
struct fixing {
  fixed_lesson lesson;
  std::vector<applied_fix> applied;
  check_result left;
};
// `first` is what the checker found in `bytes`, named `name`, with `options`.
fixing fix_rounds(std::string_view name, std::string_view bytes, const check_options& options,
                  check_result first);

// Lines of context around each change in the diff, as diff -u has.
constexpr int DIFF_CONTEXT_LINES = 3;

// A file's name in a diff header, as GNU diff writes it: with a blank, ended by a tab (so that
// `patch` takes the blank as part of it); with a tab, a line feed, a control byte, a quote or
// a backslash, between double quotes with C escapes.
std::string diff_header_name(std::string_view name);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FIXES_H
