// src/tester/scenario_run.cpp: a run wired to the scenario's answers and a captured output.
#include "tester/scenario_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/line_rules.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/answer_grading.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "sys/file_source.h"

namespace pilot::tester {

namespace {

constexpr size_t MAX_QUESTION_SHOWN_BYTES = 1024;  // of a question's printed text, kept

// Keeps what the run prints, up to a limit; past it the output fails, so the run stops as
// it would on a full disk.
class captured_output : public output {
 public:
  explicit captured_output(size_t limit) : limit_(limit) {}
  ~captured_output() override { flush(); }
  const std::string& text() {
    flush();
    return text_;
  }
  bool overflowed() const { return overflowed_; }

 protected:
  bool deliver(const char* data, size_t count) override {
    if (text_.size() + count > limit_) {
      text_.append(data, limit_ - text_.size());
      overflowed_ = true;
      return false;
    }
    text_.append(data, count);
    return true;
  }

 private:
  size_t limit_;
  std::string text_;
  bool overflowed_ = false;
};

// Counts the lines run and the conditions' results, keeps the last lines run, grades each
// answer by the last match that tested it, and, when it knows the lines that type, finds the
// question each answer was given to.
class run_watcher : public run_observer {
 public:
  run_watcher(line_counts* counts, run_outcome& outcome, captured_output& out,
              const std::vector<typing_kind>* typing)
      : counts_(counts), outcome_(outcome), out_(out), typing_(typing) {
    recent_.resize(RECENT_LINES_KEPT);
  }

  void attach(const run_state& run) { run_ = &run; }

  void line_run(line_no line) override {
    last_ = line;
    recent_[next_ % RECENT_LINES_KEPT] = line;
    next_++;
    if (typing_ != nullptr) watch_typing(line);
    if (counts_ == nullptr) return;
    counts_->grow_to(line);
    counts_->runs[static_cast<size_t>(line)]++;
  }

  void condition_tested(line_no line, bool held) override {
    if (counts_ == nullptr) return;
    counts_->grow_to(line);
    (held ? counts_->held : counts_->failed)[static_cast<size_t>(line)]++;
  }

  void match_done(line_no line, bool matched) override {
    grading_.match_done(line, matched);
    if (grading_.open() && grading_.graded()) {
      outcome_.marks.back().grade = grading_.right() ? answer_grade::right : answer_grade::wrong;
    }
  }

  // The next A: asks: the answer before is tested no more (run/answer_grading.h).
  void answer_awaited(line_no, const char*) override { grading_.close(); }

  // An answer was read, and its mark added: the matches that follow grade it.
  void answer_marked() { grading_.answer_read(); }

  // The line run last, kept up to date as the run goes.
  const line_no& last_line() const { return last_; }

  // Fills in the question of the answer just read, and starts looking for the next one.
  void find_question(answer_mark& mark) {
    if (typing_ == nullptr) return;
    note_typed();
    if (asked_.line != 0) {
      mark.question_line = asked_.line;
      size_t length = std::min(asked_.end - asked_.start, MAX_QUESTION_SHOWN_BYTES);
      mark.question_shown = out_.text().substr(asked_.start, length);
      if (!mark.question_shown.empty() && mark.question_shown.back() == '\n') {
        mark.question_shown.pop_back();
      }
    }
    for (int i = 0; run_ != nullptr && i < run_->routine_depth; i++) {
      mark.routine_calls.push_back(run_->routine_stack[i].line);
    }
    asked_ = typed_line();
  }

  // Keeps the lines of the last stretch of a budget of `max_lines`: its second half, at most
  // RECENT_LINES_KEPT, where a loop has long left the lines that led into it.
  void keep_recent(int64_t max_lines) {
    size_t half = static_cast<size_t>(max_lines / 2 > 0 ? max_lines / 2 : 1);
    size_t kept = std::min({next_, RECENT_LINES_KEPT, half});
    for (size_t i = next_ - kept; i < next_; i++) {
      outcome_.recent_lines.push_back(recent_[i % RECENT_LINES_KEPT]);
    }
  }

 private:
  // A line that typed a text, and where its text lies in the output.
  struct typed_line {
    line_no line = 0;
    size_t start = 0;
    size_t end = 0;
    bool asks = false;  // its text holds a question mark
  };

  // A line that types: whether it typed anything is known once the next line runs (its
  // condition may not have held), by whether the output grew.
  void watch_typing(line_no line) {
    note_typed();
    size_t index = static_cast<size_t>(line);
    if (index < typing_->size() && (*typing_)[index] != typing_kind::none) {
      pending_ = line;
      pending_start_ = out_.text().size();
    }
  }

  void note_typed() {
    if (pending_ == 0) return;
    size_t end = out_.text().size();
    bool asks = (*typing_)[static_cast<size_t>(pending_)] == typing_kind::question;
    if (end > pending_start_ && (asks || !asked_.asks))
      asked_ = {pending_, pending_start_, end, asks};
    pending_ = 0;
  }

  line_counts* counts_;
  run_outcome& outcome_;
  captured_output& out_;
  const std::vector<typing_kind>* typing_;
  const run_state* run_ = nullptr;
  std::vector<line_no> recent_;
  size_t next_ = 0;
  line_no last_ = 0;
  line_no pending_ = 0;  // a line that types, run last
  size_t pending_start_ = 0;
  typed_line asked_;        // the question so far, since the answer before
  answer_grading grading_;  // the last mark's answer, while the matches that follow grade it
};

// The scenario's answers, read by the interpreter's rules as from a pipe. Notes where each
// was typed, by the output printed before it and the line that asked; when they run out and
// the input does not end, there is no answer yet, and the run stops where the lesson would
// wait for the learner.
class scripted_answers : public answer_source {
 public:
  scripted_answers(const scenario& s, captured_output& out, run_watcher& watcher,
                   run_outcome& outcome)
      : input_ends_(s.input_ends), out_(out), watcher_(watcher), outcome_(outcome) {
    for (const std::string& answer : s.answers) text_ += answer + '\n';
  }

  size_t output_at_wait() const { return output_at_wait_; }

 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override {
    size_t n = std::min(room, text_.size() - pos_);
    std::memcpy(into, text_.data() + pos_, n);
    pos_ += n;
    ended = n == 0 && input_ends_;
    return n;
  }
  bool refill_may_wait() const override { return false; }

  void answer_taken(answer_read result, const char*) override {
    size_t offset = out_.text().size();
    if (result == answer_read::answer) {
      answer_mark mark;
      mark.output_offset = offset;
      mark.answer = outcome_.answers_read++;
      mark.line = watcher_.last_line();  // the line run last: the A: that reads
      watcher_.find_question(mark);
      outcome_.marks.push_back(std::move(mark));
      watcher_.answer_marked();
    } else if (result == answer_read::none_yet && !outcome_.waited) {
      outcome_.waited = true;
      outcome_.waited_line = watcher_.last_line();
      output_at_wait_ = offset;
    }
  }

 private:
  std::string text_;
  size_t pos_ = 0;
  bool input_ends_;
  captured_output& out_;
  run_watcher& watcher_;
  run_outcome& outcome_;
  size_t output_at_wait_ = 0;
};

}  // namespace

void line_counts::grow_to(line_no line) {
  size_t size = static_cast<size_t>(line) + 1;
  if (runs.size() >= size) return;
  runs.resize(size);
  held.resize(size);
  failed.resize(size);
}

bool run_scenario(const scenario& s, const std::string& lesson_path, int64_t max_lines,
                  line_counts* counts, run_outcome& outcome,
                  const std::function<void(run_state&)>& at_end) {
  file_source program;
  if (!program.open(lesson_path.c_str())) {
    outcome = run_outcome();
    outcome.read_error = std::strerror(program.open_error());
    return false;
  }
  run_scenario_on(s, program, max_lines, counts, outcome, at_end);
  return true;
}

void run_scenario_on(const scenario& s, byte_source& program, int64_t max_lines,
                     line_counts* counts, run_outcome& outcome,
                     const std::function<void(run_state&)>& at_end,
                     const std::vector<typing_kind>* typing) {
  outcome = run_outcome();
  captured_output out(MAX_CAPTURED_BYTES);
  run_watcher watcher(counts, outcome, out, typing);
  scripted_answers answers(s, out, watcher, outcome);
  run_state run(out, answers);
  watcher.attach(run);
  run.observer = &watcher;
  run.trace = s.trace;
  run.line_budget = max_lines;
  outcome.status = run_program(run, program);
  outcome.output = out.text();
  if (outcome.waited) outcome.output.resize(answers.output_at_wait());
  outcome.budget_spent = run.budget_spent;
  outcome.output_overflowed = out.overflowed();
  if (program.read_error() != 0) outcome.read_error = std::strerror(program.read_error());
  if (outcome.budget_spent) watcher.keep_recent(max_lines);
  if (at_end) at_end(run);
}

}  // namespace pilot::tester
