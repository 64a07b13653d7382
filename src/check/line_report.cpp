// src/check/line_report.cpp: findings placed on the line being read.
#include "check/line_report.h"

#include <algorithm>

namespace pilot::check {

// A rule that is off yields null, which `note` and `fix` accept, so callers can chain them without
// a test. The level comes from the rule; `add_flow` fills in the place and stores the finding,
// hence the pointer to the last element.
finding* line_report::add(rule_id rule, int text_column, int width, std::string message) {
  if (!rules_.is_on(rule)) return nullptr;
  finding f;
  f.rule = rule;
  f.level = rule_of(rule).level;
  f.message = std::move(message);
  add_flow(std::move(f), text_column, width);
  return &out_.back();
}

// Asks no rule set and sets no rule, level or message: the finding must bring them.
void line_report::add_flow(finding f, int text_column, int width) {
  // A fix the walk made is held to the line limit as any other.
  if (f.has_fix && (f.fix.line != line_->physical ||
                    !fits(f.fix.column, f.fix.end_column - f.fix.column, f.fix.text))) {
    f.has_fix = false;
    f.fix = fix_it();
  }
  f.file = file_;
  f.line = line_->physical;
  f.column = physical_column(text_column);
  // With a length of 20 and text column 6, the width becomes 20 - 5 = 15; at column 21 it is 0 and
  // the finding is empty.
  if (width <= 0) width = line_->length - (text_column - 1);  // to the end of the line
  f.end_column = f.column + (width > 0 ? width : 0);
  f.char_column = chars_.of(f.column);
  f.char_end_column = chars_.of(f.end_column);
  f.source.assign(line_->text, static_cast<size_t>(line_->length));
  f.source_column = line_->column;
  out_.push_back(std::move(f));
}

void line_report::hand_over() {
  // Stable, so findings at the same column keep the order they were added in.
  std::stable_sort(out_.begin(), out_.end(),
                   [](const finding& a, const finding& b) { return a.column < b.column; });
  for (finding& f : out_) sink_.take(f);
  out_.clear();
}

void line_report::end(finding* last) {
  if (last != nullptr && !out_.empty() && out_.back().line != last->line) hand_over();
  if (last != nullptr) out_.push_back(std::move(*last));
  hand_over();
}

void line_report::note_here(finding* f, int text_column, std::string message) const {
  note(f, line_->physical, physical_column(text_column), char_column(text_column),
       std::move(message));
}

void line_report::note(finding* f, line_no physical, int column, int char_column,
                       std::string message) {
  if (f == nullptr) return;
  f->notes.push_back(finding_note{physical, column, char_column, std::move(message)});
}

bool line_report::fits(int column, int width, std::string_view text) const {
  // A piece of a line longer than pilot reads at once: the line is to be broken first.
  if (line_->cut || line_->column > 1) return false;
  size_t at = static_cast<size_t>(column - line_->column);
  return fix_fits(std::string_view(line_->text, static_cast<size_t>(line_->length)), at,
                  static_cast<size_t>(width), text);
}

bool line_report::fix(finding* f, int text_column, int width, std::string text, bool safe) const {
  // Tested before anything is written, so a refused fix leaves the finding as it was.
  if (f == nullptr || !fits(physical_column(text_column), width, text)) return false;
  f->has_fix = true;
  f->fix.safe = safe;
  f->fix.line = line_->physical;
  f->fix.column = physical_column(text_column);
  // The end is exclusive: column 5 with width 3 ends at 8, and width 0 is a pure insertion.
  f->fix.end_column = f->fix.column + width;
  f->fix.char_column = chars_.of(f->fix.column);
  f->fix.char_end_column = chars_.of(f->fix.end_column);
  f->fix.text = std::move(text);
  return true;
}

}  // namespace pilot::check
