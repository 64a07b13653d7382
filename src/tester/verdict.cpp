// src/tester/verdict.cpp: judging a run, and the words of a failure.
#include "tester/verdict.h"

#include <algorithm>

#include "sys/visible_text.h"
#include "tester/escapes.h"
#include "tester/session_view.h"

namespace pilot::tester {

namespace {

// Compares what a run left in its outcome with what the scenario expects, and builds a verdict
// whose report tells the teacher what differed. A run the tester had to stop is explained first
// and alone, since its partial output would fail the other checks for no useful reason. Otherwise
// the ending, the status, the whole output, the single output checks and the unread answers are
// judged in turn, and one failure does not hide the next. The checks share one report writer and
// one passed flag, which they only ever clear. A failed report ends with the session unless a diff
// has already shown the output.
constexpr size_t MAX_UNREAD_SHOWN = 5;  // answers named in "never read"
constexpr size_t LINE_NUMBER_WIDTH = 5;

std::string quote(std::string_view text) { return "'" + encode_value(text) + "'"; }

std::string line_of_scenario(int line) { return "line " + std::to_string(line) + ": "; }

// Pads on the left so that the colons of the listed lesson lines align: 42 becomes three spaces
// and 42. The size is tested before the subtraction because it is unsigned and would wrap for a
// number wider than the column.
std::string padded_number(line_no n) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < LINE_NUMBER_WIDTH ? LINE_NUMBER_WIDTH - digits.size() : 0,
                     ' ') +
         digits;
}

// Output line number (from 1) of a byte offset.
size_t output_line_at(std::string_view output, size_t offset) {
  return static_cast<size_t>(
             std::count(output.begin(), output.begin() + static_cast<long>(offset), '\n')) +
         1;
}

// The first place at or after `from` where `text` appears; `end` is just behind it.
size_t find_text(const std::string& out, const std::string& text, size_t from, size_t& end) {
  size_t at = out.find(text, from);
  // Meaningful only when the text was found; after a miss the sum has wrapped, so callers must
  // test the returned place first.
  end = at + text.size();
  return at;
}

// The first line at or after `from` that is `text`, as the learner sees lines: a whole line of
// the output, or the rest of a line after an answer typed in it (the learner's Enter ended the
// line on the screen). `end` is the start of the line after it.
size_t find_line(const std::string& out, const std::vector<answer_mark>& marks,
                 const std::string& text, size_t from, size_t& end) {
  // Steps back to the start of the line that holds `from`. Looking from `from - 1` keeps `from`
  // itself when it already starts a line, as it does after a whole line was matched.
  size_t start = out.rfind('\n', from == 0 ? 0 : from - 1);
  start = from == 0 || start == std::string::npos ? 0 : start + 1;
  // The binary search needs the marks in order of offset, which holds because answers are marked
  // as they are read and the output only grows. From here the iterator only moves forward, along
  // with the lines.
  auto mark =
      std::lower_bound(marks.begin(), marks.end(), start,
                       [](const answer_mark& m, size_t at) { return m.output_offset < at; });
  while (start < out.size()) {
    size_t line_end = out.find('\n', start);
    size_t stop = line_end == std::string::npos ? out.size() : line_end;
    size_t next = line_end == std::string::npos ? out.size() : line_end + 1;
    // A line that an earlier check has partly used up starts before `from` and can't match whole,
    // though its rest after an answer still can, below.
    if (start >= from && out.compare(start, stop - start, text) == 0) {
      end = next;
      return start;
    }
    // With "Name? Hello\n" and an answer typed at offset 6, the whole line is not "Hello" but the
    // rest from 6 is, so 6 is returned and `end` is 12. A mark on the line feed itself counts here
    // too, with an empty rest.
    for (; mark != marks.end() && mark->output_offset <= stop; ++mark) {
      size_t at = mark->output_offset;
      if (at >= from && at >= start && out.compare(at, stop - at, text) == 0) {
        end = next;
        return at;
      }
    }
    start = next;
  }
  return std::string::npos;
}

// True when, at or after `from`, a line is `text` behind one or more prompts "> ".
bool after_prompts(const std::string& out, const std::string& text, size_t from) {
  // Tries each occurrence, moving on by one byte so that overlapping ones are seen, because an
  // early one may lie inside a longer line while a later one fits.
  for (size_t at = out.find(text, from); at != std::string::npos; at = out.find(text, at + 1)) {
    size_t end = at + text.size();
    if (end != out.size() && out[end] != '\n') continue;
    size_t start = out.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos || at == 0 ? 0 : start + 1;
    if (at == start) continue;  // no prompt in front
    // Prompts are two bytes each, so an odd distance rules them out. For "> > Hi" the text is at
    // 4, and the pairs at 0 and 2 are both compared.
    bool prompts = (at - start) % 2 == 0;
    for (size_t i = start; prompts && i < at; i += 2) prompts = out.compare(i, 2, "> ") == 0;
    if (prompts) return true;
  }
  return false;
}

// Collects the report, each line behind the indent, and remembers whether the output was shown. It
// holds references to the indent, the scenario's answers and the outcome, so all three must
// outlive it.
class report_writer {
 public:
  report_writer(const std::string& indent, const scenario& s, const run_outcome& r)
      : indent_(indent), typed_{r.marks, s.answers}, outcome_(r) {}

  void say(const std::string& text) { out_ += indent_ + text + '\n'; }
  void diff(const std::string& expected) {
    out_ += show_output_diff(expected, outcome_.output, typed_, indent_ + "  ");
    shown_output_ = true;
  }
  void session(const std::string& heading) {
    say(heading);
    out_ += show_session(outcome_.output, typed_, indent_ + "  ");
    shown_output_ = true;
  }
  bool shown_output() const { return shown_output_; }
  // Moves the text out, so it is called once, after the last line is written.
  std::string take() { return std::move(out_); }

 private:
  const std::string& indent_;
  typed_answers typed_;
  const run_outcome& outcome_;
  std::string out_;
  bool shown_output_ = false;
};

// Names one cause even if several flags are set, a missing answer first, then the line budget,
// then too much output. The budget case lists lesson lines instead of the session, as the loop
// says more than what it printed.
void report_cut_short(const scenario& s, const lesson_file& lesson, const run_outcome& r,
                      int64_t max_lines, report_writer& w) {
  if (r.waited) {
    std::string asks = s.answers.empty()
                           ? "the lesson asks for an answer on its line " +
                                 std::to_string(r.waited_line) + ", but the scenario gives none"
                           : "the lesson asks for answer " + std::to_string(s.answers.size() + 1) +
                                 " on its line " + std::to_string(r.waited_line) +
                                 ", but the scenario gives " + std::to_string(s.answers.size());
    w.say(asks + ": add an 'answer:' line, or write 'input ends' to let the input end there");
    w.session("what the learner saw (> typed by the learner):");
  } else if (r.budget_spent) {
    std::vector<line_no> loop = r.recent_lines;
    std::sort(loop.begin(), loop.end());
    loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
    w.say("the lesson ran " + std::to_string(max_lines) +
          " lines without coming to an end and was stopped (--max-lines): a loop that never "
          "ends? At the end it kept running " +
          name_lines(loop) + ":");
    size_t shown = 0;
    for (line_no line : loop) {
      if (shown++ == MAX_LOOP_LINES_SHOWN) {
        w.say("  ...");
        break;
      }
      // Line numbers start at 1 and the vector at 0; a number past the lesson's lines is listed
      // with no text.
      size_t index = static_cast<size_t>(line) - 1;
      std::string text = index < lesson.lines.size() ? visible(lesson.lines[index]) : "";
      w.say("  " + padded_number(line) + ": " + text);
    }
  } else if (r.output_overflowed) {
    w.session("the lesson printed more than " + std::to_string(MAX_CAPTURED_BYTES >> 20) +
              " MiB and was stopped there; what it printed:");
  }
}

// Checks in order each search from behind the previous match, so one piece of output can't satisfy
// two of them. For "b a" with checks for "a" then "b", "a" moves `pos` to 3, "b" is missed from
// there, and the search from 0 adds that it comes before.
void check_output(const scenario& s, const run_outcome& r, report_writer& w, bool& passed) {
  const std::string& out = r.output;
  const std::vector<answer_mark>& marks = r.marks;
  size_t pos = 0;  // where the next in-order check looks from
  const output_check* last_found = nullptr;
  bool order_broken = false;
  for (const output_check& c : s.checks) {
    // Searches the whole output whatever `pos` is, and goes on being checked after the order is
    // broken, since its result depends on no other check.
    if (c.kind == check_kind::never_shows) {
      size_t at = out.find(c.text);
      if (at != std::string::npos) {
        passed = false;
        w.say(line_of_scenario(c.line) + "the output shows " + quote(c.text) + " (its line " +
              std::to_string(output_line_at(out, at)) + ")");
      }
      continue;
    }
    if (order_broken) continue;  // later checks in order would only repeat the fault
    size_t end = 0;
    size_t found = c.kind == check_kind::shows ? find_text(out, c.text, pos, end)
                                               : find_line(out, marks, c.text, pos, end);
    if (found != std::string::npos) {
      pos = end;
      last_found = &c;
      continue;
    }
    passed = false;
    order_broken = true;
    std::string what = c.kind == check_kind::shows ? "the output does not show " + quote(c.text)
                                                   : "no line of the output is " + quote(c.text);
    if (last_found != nullptr) {
      what +=
          " after " + quote(last_found->text) + " (line " + std::to_string(last_found->line) + ")";
      size_t ignored = 0;
      bool earlier = (c.kind == check_kind::shows
                          ? find_text(out, c.text, 0, ignored)
                          : find_line(out, marks, c.text, 0, ignored)) != std::string::npos;
      if (earlier) what += "; it comes before it";
    }
    if (c.kind == check_kind::shows_line && after_prompts(out, c.text, pos)) {
      what +=
          " (a line has it behind the prompt '> ': write that too, or use "
          "'shows:')";
    }
    w.say(line_of_scenario(c.line) + what);
  }
}

// Answers are read in order, so the unread ones are the tail from `answers_read`. With 8 answers
// and 1 read, 7 are counted, five are quoted and ", ..." stands for the rest.
void check_answers(const scenario& s, const run_outcome& r, report_writer& w, bool& passed) {
  if (r.answers_read >= s.answers.size()) return;
  passed = false;
  size_t unread = s.answers.size() - r.answers_read;
  std::string names;
  for (size_t i = r.answers_read; i < s.answers.size(); i++) {
    if (i - r.answers_read == MAX_UNREAD_SHOWN) {
      names += ", ...";
      break;
    }
    if (i > r.answers_read) names += ", ";
    names += quote(s.answers[i]) + " (line " + std::to_string(s.answer_lines[i]) + ")";
  }
  w.say("the lesson ended without reading " + std::to_string(unread) + " of the " +
        std::to_string(s.answers.size()) + " answers: " + names);
}

}  // namespace

std::string name_lines(const std::vector<line_no>& lines) {
  std::vector<std::string> parts;
  for (size_t i = 0; i < lines.size();) {
    size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) j++;
    parts.push_back(j == i ? std::to_string(lines[i])
                           : std::to_string(lines[i]) + "-" + std::to_string(lines[j]));
    i = j + 1;
  }
  std::string out = lines.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < parts.size(); i++) {
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

verdict judge_unrunnable(const std::string& problem, const std::string& indent) {
  verdict v;
  v.report = indent + problem + '\n';
  return v;
}

verdict judge_run(const scenario& s, const lesson_file& lesson, const run_outcome& r,
                  int64_t max_lines, const std::string& indent) {
  verdict v;
  report_writer w(indent, s, r);
  // A record saved mid-lesson: the run stops where the learner stopped.
  bool stopped_as_expected = s.input_waits && r.waited;
  // Waiting for an answer is no failure when the scenario says the input waits; the output up to
  // that point then goes through the checks below.
  if (r.cut_short() && !stopped_as_expected) {
    report_cut_short(s, lesson, r, max_lines, w);
    v.report = w.take();
    return v;
  }
  bool passed = true;
  if (s.input_waits && !r.waited) {
    passed = false;
    w.say(line_of_scenario(s.input_line) +
          "the lesson ended, but the scenario says it asks for another answer there ('input "
          "waits')");
  }
  if (!r.read_error.empty()) {
    passed = false;
    w.say("the lesson could not be read to its end: " + r.read_error);
  }
  // Skipped when the input is meant to wait, because the tester ended that run and its status says
  // nothing about the lesson.
  if (!s.input_waits && r.status != s.status) {
    passed = false;
    w.say("the exit status is " + std::to_string(r.status) + ", not " + std::to_string(s.status) +
          (s.status_line == 0 ? " (a scenario without 'status:' expects 0)" : ""));
  }
  // A scenario without a whole output skips this comparison, while one that expects an empty
  // output is still compared.
  if (s.output && *s.output != r.output) {
    passed = false;
    std::string lines = s.output_first_line == s.output_last_line
                            ? "line " + std::to_string(s.output_first_line)
                            : "lines " + std::to_string(s.output_first_line) + "-" +
                                  std::to_string(s.output_last_line);
    w.say("the output differs from " + lines + " (- expected, + printed, > typed by the learner):");
    w.diff(*s.output);
  }
  check_output(s, r, w, passed);
  check_answers(s, r, w, passed);
  if (!passed && !w.shown_output()) w.session("what the learner saw (> typed by the learner):");
  v.passed = passed;
  v.report = w.take();
  return v;
}

}  // namespace pilot::tester
