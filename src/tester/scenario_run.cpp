// src/tester/scenario_run.cpp: a run wired to the scenario's answers and a captured output.
#include "tester/scenario_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_source.h"
#include "base/line_rules.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"

namespace pilot::tester {

namespace {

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

// The scenario's answers, read by the interpreter's rules as from a pipe. Notes where each
// was typed; when they run out and the input does not end, the lesson would wait for the
// learner, so the run is stopped there.
class scripted_answers : public answer_source {
 public:
  scripted_answers(const scenario& s, captured_output& out, run_outcome& outcome)
      : input_ends_(s.input_ends), out_(out), outcome_(outcome) {
    for (const std::string& answer : s.answers) text_ += answer + '\n';
  }
  void watch(run_state& run) { run_ = &run; }

  bool read_answer(char* line) override {
    bytes in{*this};
    size_t offset = out_.text().size();
    if (read_answer_text_line(in, line)) {
      outcome_.marks.push_back({offset, outcome_.answers_read++});
      return true;
    }
    // A Ctrl-Z ended the input before its end, as it would from a pipe.
    bool ended = input_ends_ || pos_ < text_.size();
    if (!ended && run_ != nullptr && !outcome_.waited) {
      outcome_.waited = true;
      outcome_.waited_line = run_->program.line_number;
      output_at_wait_ = offset;
      run_->stop = run_stop::ended;
    }
    return false;
  }

  size_t output_at_wait() const { return output_at_wait_; }

 private:
  struct bytes {
    scripted_answers& a;
    int peek() {
      return a.pos_ < a.text_.size() ? static_cast<unsigned char>(a.text_[a.pos_]) : -1;
    }
    void skip() { a.pos_++; }
  };

  std::string text_;
  size_t pos_ = 0;
  bool input_ends_;
  captured_output& out_;
  run_outcome& outcome_;
  run_state* run_ = nullptr;
  size_t output_at_wait_ = 0;
};

// Counts the lines run and the conditions' results, and keeps the last lines run.
class run_watcher : public run_observer {
 public:
  run_watcher(line_counts* counts, run_outcome& outcome) : counts_(counts), outcome_(outcome) {
    recent_.resize(RECENT_LINES_KEPT);
  }

  void line_run(line_no line) override {
    recent_[next_ % RECENT_LINES_KEPT] = line;
    next_++;
    if (counts_ == nullptr) return;
    counts_->grow_to(line);
    counts_->runs[static_cast<size_t>(line)]++;
  }

  void condition_tested(line_no line, bool held) override {
    if (counts_ == nullptr) return;
    counts_->grow_to(line);
    (held ? counts_->held : counts_->failed)[static_cast<size_t>(line)]++;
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
  line_counts* counts_;
  run_outcome& outcome_;
  std::vector<line_no> recent_;
  size_t next_ = 0;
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
                  line_counts* counts, run_outcome& outcome) {
  outcome = run_outcome();
  file_source program;
  if (!program.open(lesson_path.c_str())) {
    outcome.read_error = std::strerror(errno);
    return false;
  }
  captured_output out(MAX_CAPTURED_BYTES);
  scripted_answers answers(s, out, outcome);
  run_state run(out, answers);
  answers.watch(run);
  run_watcher watcher(counts, outcome);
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
  return true;
}

}  // namespace pilot::tester
