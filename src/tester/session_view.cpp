// src/tester/session_view.cpp: diffs and sessions for reports.
#include "tester/session_view.h"

#include <algorithm>

#include "tester/escapes.h"
#include "tester/line_diff.h"

namespace pilot::tester {

namespace {

// The answers typed within each line of the actual output; one more slot for answers typed
// after its last line feed.
std::vector<std::vector<size_t>> answers_by_line(std::string_view actual,
                                                 const typed_answers& typed) {
  // Built in ascending order, as the binary search below needs. For "ab\ncd" it holds 0 and 3; a
  // last line without a line feed counts as a line too.
  std::vector<size_t> starts;  // the offset where each line begins
  for (size_t pos = 0; pos < actual.size();) {
    starts.push_back(pos);
    size_t end = actual.find('\n', pos);
    pos = end == std::string_view::npos ? actual.size() : end + 1;
  }
  // One slot per line and one behind them, so a mark always has a slot, even when nothing was
  // printed.
  std::vector<std::vector<size_t>> by_line(starts.size() + 1);
  for (const answer_mark& mark : typed.marks) {
    size_t line;
    // An offset at the end belongs to the extra slot only when the last line is closed. After an
    // unfinished "Name? " the answer was typed on that line, so it goes the other way.
    if (mark.output_offset >= actual.size() && (actual.empty() || actual.back() == '\n')) {
      line = starts.size();  // typed after the last line feed
    } else {
      line =
          static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), mark.output_offset) -
                              starts.begin()) -
          1;
    }
    by_line[line].push_back(mark.answer);
  }
  return by_line;
}

// Builds the shown text in the caller's string. The indent and the typed answers are held by
// reference, so they must outlive the writer. Everything goes through emit, which lets marks,
// lines and gaps share one limit.
class view_writer {
 public:
  view_writer(std::string& out, const std::string& indent, const typed_answers& typed,
              std::vector<std::vector<size_t>> by_line)
      : out_(out),
        indent_(indent),
        typed_(typed),
        by_line_(std::move(by_line)),
        shown_answers_(by_line_.size(), false) {}

  // The answers typed in actual line `line`, unless shown already.
  void answers_at(size_t line) {
    // The flag lets callers ask for the same line again, as a diff may do, without printing its
    // answers twice. An index past the last slot is ignored.
    if (line >= by_line_.size() || shown_answers_[line]) return;
    shown_answers_[line] = true;
    for (size_t answer : by_line_[line]) {
      // An answer index outside the list still shows that something was typed, as a bare mark.
      emit("> ", answer < typed_.answers.size() ? encode_value(typed_.answers[answer]) : "");
    }
  }

  void line(const char* mark, const output_line& l) {
    // The length is taken in bytes before encoding, so escapes can make the written line longer
    // than the limit.
    if (l.text.size() <= MAX_SHOWN_LINE_CHARS) {
      emit(mark, encode_output_line(l.text, l.line_feed));
      return;
    }
    // The line feed is passed as present so that the cut piece is not marked as lacking one. A
    // line of 620 bytes shows its first 500 and "(120 bytes more)".
    emit(mark, encode_output_line(l.text.substr(0, MAX_SHOWN_LINE_CHARS), true) + " ... (" +
                   std::to_string(l.text.size() - MAX_SHOWN_LINE_CHARS) + " bytes more)");
  }

  void gap() {
    if (!cut_) emit("  ", "...");
  }

 private:
  void emit(const char* mark, const std::string& text) {
    if (cut_) return;
    // The notice appears only when one line more than the limit is asked for: exactly 200 lines
    // show without it. From then on cut_ drops whatever comes.
    if (shown_ == MAX_SHOWN_LINES) {
      cut_ = true;
      out_ += indent_ + "  ... (the rest is not shown)\n";
      return;
    }
    shown_++;
    std::string line = indent_ + mark + text;
    while (text.empty() && !line.empty() && line.back() == ' ') line.pop_back();
    out_ += line + '\n';
  }

  std::string& out_;
  const std::string& indent_;
  const typed_answers& typed_;
  std::vector<std::vector<size_t>> by_line_;
  std::vector<bool> shown_answers_;
  size_t shown_ = 0;
  bool cut_ = false;
};

// Which edits a long diff shows: the changes and a few lines on either side.
std::vector<bool> visible_edits(const std::vector<line_edit>& edits) {
  // A short diff starts, and stays, fully visible; a long one starts hidden and is opened around
  // its changes.
  std::vector<bool> visible(edits.size(), edits.size() <= MAX_WHOLE_DIFF_LINES);
  if (edits.size() <= MAX_WHOLE_DIFF_LINES) return visible;
  for (size_t i = 0; i < edits.size(); i++) {
    if (edits[i].op == edit_op::same) continue;
    // The test keeps the unsigned subtraction from wrapping near the start. With 3 lines of
    // context a change at index 10 opens 7 to 13, and one at index 1 opens from 0.
    size_t from = i >= DIFF_CONTEXT_LINES ? i - DIFF_CONTEXT_LINES : 0;
    size_t to = std::min(edits.size(), i + DIFF_CONTEXT_LINES + 1);
    for (size_t j = from; j < to; j++) visible[j] = true;
  }
  return visible;
}

}  // namespace

std::string show_output_diff(std::string_view expected, std::string_view actual,
                             const typed_answers& typed, const std::string& indent) {
  std::vector<output_line> want = split_output(expected);
  std::vector<output_line> got = split_output(actual);
  std::vector<line_edit> edits = diff_lines(want, got);
  std::vector<bool> visible = visible_edits(edits);
  std::string out;
  view_writer w(out, indent, typed, answers_by_line(actual, typed));
  // Remembers hidden edits until the next visible one, so that a hidden stretch of any length
  // gives a single "...".
  bool skipped = false;
  for (size_t i = 0; i < edits.size(); i++) {
    const line_edit& e = edits[i];
    if (!visible[i]) {
      skipped = true;
      continue;
    }
    if (skipped) w.gap();
    skipped = false;
    // Answers come above the line they were typed in.
    w.answers_at(e.actual);
    switch (e.op) {
      case edit_op::same: w.line("  ", got[e.actual]); break;
      case edit_op::expected: w.line("- ", want[e.expected]); break;
      case edit_op::actual: w.line("+ ", got[e.actual]); break;
    }
  }
  if (skipped) w.gap();
  // Answers typed after the last line feed are left out when the diff ends in a hidden stretch,
  // since the "..." stands for them too.
  if (!skipped) w.answers_at(got.size());
  return out;
}

std::string show_session(std::string_view actual, const typed_answers& typed,
                         const std::string& indent) {
  std::vector<output_line> got = split_output(actual);
  std::string out;
  view_writer w(out, indent, typed, answers_by_line(actual, typed));
  // A long session shows its head and its tail, where a failure usually is; a short one all.
  bool whole = got.size() <= MAX_SESSION_LINES;
  size_t tail_from = whole ? 0 : got.size() - (MAX_SESSION_LINES - SESSION_HEAD_LINES);
  for (size_t i = 0; i < got.size(); i++) {
    if (!whole && i >= SESSION_HEAD_LINES && i < tail_from) {
      // The gap is written once, at the first line left out. Answers typed in the lines left out
      // are not shown either.
      if (i == SESSION_HEAD_LINES) w.gap();
      continue;
    }
    w.answers_at(i);
    w.line("  ", got[i]);
  }
  w.answers_at(got.size());
  // Only when nothing was typed either; otherwise the answers alone are the session.
  if (got.empty() && typed.marks.empty()) out += indent + "  (nothing)\n";
  return out;
}

}  // namespace pilot::tester
