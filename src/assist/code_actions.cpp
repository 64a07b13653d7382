// src/assist/code_actions.cpp: fixes as edits.
#include "assist/code_actions.h"

#include <string_view>

#include "assist/places.h"
#include "check/wording.h"
#include "sys/utf8.h"

namespace pilot::assist {

namespace {

// The title follows from which side of the edit is empty: no old text makes an insertion, no new
// text a removal, and otherwise both are quoted.
std::string fix_title(const lesson& l, const check::finding& f) {
  size_t start = finding_offset(l, f.fix.line, f.fix.column);
  size_t end = finding_offset(l, f.fix.line, f.fix.end_column);
  // An end at or before the start counts as length 0, since the subtraction is unsigned and would
  // otherwise wrap to a huge length.
  std::string old = l.text().substr(start, end > start ? end - start : 0);
  if (old.empty()) return "Insert " + check::quoted(f.fix.text);
  if (f.fix.text.empty()) return "Remove " + check::quoted(old);
  return "Replace " + check::quoted(old) + " with " + check::quoted(f.fix.text);
}

// Whether the request's range and the finding's place overlap or touch.
bool touches(const lesson& l, const check::finding& f, const action_request& request,
             position_encoding encoding) {
  if (request.whole_lesson) return true;
  size_t from = l.lines().offset_of(l.text(), request.range.start, encoding);
  size_t to = l.lines().offset_of(l.text(), request.range.end, encoding);
  // The two ends are put in order first, because the comparison below relies on from <= to.
  if (to < from) std::swap(from, to);
  size_t f_from = finding_offset(l, f.line, f.column);
  size_t f_to = finding_offset(l, f.line, f.end_column);
  // Both comparisons include equality, so a cursor just behind a finding still gets its fix: a
  // finding at bytes 3 to 5 and a cursor at 5 give 3 <= 5 and 5 <= 5.
  return f_from <= to && from <= f_to;
}

// The lines of a text, each with its line feed.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A last line without a line
  // feed is kept as it is, and an empty text gives no lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Whether a character begins at `at` (base/utf8.h), as the client counts its positions.
bool boundary(std::string_view text, size_t at) { return begins_utf8_char(text, at); }

}  // namespace

bool is_safe_fix(const check::finding& f) { return f.has_fix && f.fix.safe; }

std::vector<text_edit> edits_to(const lesson& l, const std::string& wanted,
                                position_encoding encoding) {
  std::vector<std::string_view> old_lines = lines_of(l.text()), new_lines = lines_of(wanted);
  std::vector<text_edit> edits;
  // With equal counts, lines are paired by index, so each changed line gets a small edit of its
  // own.
  if (old_lines.size() == new_lines.size()) {
    size_t offset = 0;
    for (size_t i = 0; i < old_lines.size(); offset += old_lines[i].size(), i++) {
      std::string_view a = old_lines[i], b = new_lines[i];
      if (a == b) continue;
      // The changed middle of the line, cut between characters.
      size_t head = 0;
      while (head < a.size() && head < b.size() && a[head] == b[head]) head++;
      while (head > 0 && !(boundary(a, head) && boundary(b, head))) head--;
      size_t tail = 0;
      // The tail stops where the head ended, so no byte counts twice. From "T:aa" to "T:aaa" the
      // head takes 4 bytes and the tail only the line feed, leaving one "a" to insert.
      while (tail < a.size() - head && tail < b.size() - head &&
             a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        tail++;
      }
      while (tail > 0 && !(boundary(a, a.size() - tail) && boundary(b, b.size() - tail))) tail--;
      // Offsets are those of the old text, as `offset` adds up old lines only; earlier edits don't
      // shift later ones.
      edits.push_back(text_edit{offsets_range(l, offset + head, offset + a.size() - tail, encoding),
                                std::string(b.substr(head, b.size() - tail - head))});
    }
    return edits;
  }
  // Lines added or taken away: the lines between the first and the last that differ, whole.
  size_t head = 0;
  while (head < old_lines.size() && head < new_lines.size() && old_lines[head] == new_lines[head])
    head++;
  size_t tail = 0;
  while (tail < old_lines.size() - head && tail < new_lines.size() - head &&
         old_lines[old_lines.size() - 1 - tail] == new_lines[new_lines.size() - 1 - tail]) {
    tail++;
  }
  size_t from = 0, to = 0;
  // `from` becomes the bytes ahead of the change and `to` the length of the changed old lines, not
  // an end offset. When lines are only added, `to` stays 0 and the edit is a pure insertion.
  for (size_t i = 0; i < old_lines.size() - tail; i++)
    (i < head ? from : to) += old_lines[i].size();
  std::string text;
  for (size_t i = head; i < new_lines.size() - tail; i++) text += new_lines[i];
  edits.push_back(text_edit{offsets_range(l, from, from + to, encoding), std::move(text)});
  return edits;
}

std::vector<code_action> code_actions(const lesson& l, const action_request& request,
                                      position_encoding encoding) {
  std::vector<code_action> actions;
  const std::vector<check::finding>& findings = l.checked().findings;
  if (request.quick_fixes) {
    for (size_t i = 0; i < findings.size(); i++) {
      const check::finding& f = findings[i];
      // A fix that isn't safe is offered here too; only "fix all" is limited to safe ones.
      if (!f.has_fix || !touches(l, f, request, encoding)) continue;
      code_action a;
      a.title = fix_title(l, f);
      a.kind = action_kind::quick_fix;
      a.edits.push_back(text_edit{
          place_range(l, f.fix.line, f.fix.column, f.fix.end_column, encoding), f.fix.text});
      a.finding = static_cast<int>(i);
      a.preferred = true;
      actions.push_back(std::move(a));
    }
  }
  if (request.fix_all) {
    const lesson::all_fixed& fixed = l.fixed();
    // Rounds of fixes may have been applied and still end at the same text, which would leave an
    // action without edits.
    if (fixed.applied > 0 && fixed.text != l.text()) {
      code_action a;
      a.title = "Fix all safe pilot-check findings (" +
                check::counted(static_cast<long>(fixed.applied), "fix", "fixes") + ")";
      a.kind = action_kind::fix_all;
      // Comparing the final text with the present one gives edits that all refer to the present
      // text, however many rounds led there.
      a.edits = edits_to(l, fixed.text, encoding);
      actions.push_back(std::move(a));
    }
  }
  return actions;
}

}  // namespace pilot::assist
