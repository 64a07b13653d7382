// src/assist/lesson.cpp: texts edited by ranges, checked and read once each.
#include "assist/lesson.h"

#include <utility>

#include "check/fixes.h"

namespace pilot::assist {

// Each change of the text ends here, since the line index and the three flags must follow it
// together. Mentions pointed to before the call must not be used after it.
void lesson::set_text(std::string text) {
  text_ = std::move(text);
  lines_.build(text_);
  checked_ = false;
  surveyed_ = false;
  fixed_done_ = false;
}

// Works on the text and its index moved out of the lesson, and hands the result to set_text. Even
// an empty list of changes makes the findings be worked out again.
void lesson::apply_changes(const std::vector<text_change>& changes, position_encoding encoding) {
  std::string text = std::move(text_);
  line_index lines = std::move(lines_);
  for (size_t i = 0; i < changes.size(); i++) {
    const text_change& change = changes[i];
    if (!change.has_range) {
      text = change.text;
    } else {
      size_t start = lines.offset_of(text, change.start, encoding);
      size_t end = lines.offset_of(text, change.end, encoding);
      // A range given backwards is turned round; otherwise end - start would wrap to a huge count
      // and the replacement would eat the rest of the text.
      if (end < start) std::swap(start, end);
      text.replace(start, end - start, change.text);
    }
    // The next change's positions need an index of the text as it now is. After the last change
    // set_text builds it, so one change costs one build.
    if (i + 1 < changes.size()) lines.build(text);
  }
  lines_ = std::move(lines);
  set_text(std::move(text));
}

// The mentions are kept, as they depend on the text alone; the fixed text depends on the findings
// and goes with them.
void lesson::set_rules(const check::rule_set& rules) {
  options_.rules = rules;
  checked_ = false;
  fixed_done_ = false;
}

const check::check_result& lesson::checked() const {
  if (!checked_) {
    result_ = too_large() ? check::check_result() : check::check_lesson(name_, text_, options_);
    checked_ = true;
  }
  return result_;
}

const std::vector<check::mention>& lesson::mentions() const {
  if (!surveyed_) {
    mentions_.clear();
    if (!too_large()) mentions_ = check::find_mentions(text_);
    surveyed_ = true;
  }
  return mentions_;
}

// Starts from the unchanged text with 0 applied, and runs the rounds only if some finding has a
// safe fix.
const lesson::all_fixed& lesson::fixed() const {
  if (!fixed_done_) {
    fixed_ = all_fixed{text_, 0};
    bool any = false;
    for (const check::finding& f : checked().findings) any = any || (f.has_fix && f.fix.safe);
    if (any) {
      check::fixing f = check::fix_rounds(name_, text_, options_, checked());
      fixed_ = all_fixed{f.lesson.bytes(), f.applied.size()};
    }
    fixed_done_ = true;
  }
  return fixed_;
}

}  // namespace pilot::assist
