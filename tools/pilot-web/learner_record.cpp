// tools/pilot-web/learner_record.cpp: the lesson run again with the learner's answers, and
// the scenario file written from it.
#include "learner_record.h"

#include <string_view>

#include "base/byte_source.h"
#include "base/line_rules.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "tester/escapes.h"
#include "tester/line_diff.h"
#include "tester/scenario_run.h"

namespace pilot::web {

using namespace pilot::tester;  // the record is a scenario file as the tester writes one

namespace {

// Keeps what the run prints; past pilot-test's limit the output fails and the run stops,
// since pilot-test could not replay it either.
class kept_output : public output {
 public:
  ~kept_output() override { flush(); }
  const std::string& text() {
    flush();
    return text_;
  }
  bool overflowed() const { return overflowed_; }

 protected:
  bool deliver(const char* data, size_t count) override {
    if (text_.size() + count > MAX_CAPTURED_BYTES) {
      overflowed_ = true;
      return false;
    }
    text_.append(data, count);
    return true;
  }

 private:
  std::string text_;
  bool overflowed_ = false;
};

// The learner's answers as from a pipe. When they run out, the lesson asks for one the
// learner has not given yet: the run stops there, with the output printed up to the prompt.
class given_answers : public answer_source {
 public:
  given_answers(const std::vector<std::string>& answers, kept_output& out) : out_(out) {
    for (const std::string& answer : answers) text_ += answer + '\n';
  }
  void watch(run_state& run) { run_ = &run; }
  bool read_answer(char* line) override {
    bytes in{*this};
    if (read_answer_text_line(in, line)) return true;
    if (run_ != nullptr && !waited_) {
      waited_ = true;
      output_at_wait_ = out_.text().size();
      run_->stop = run_stop::ended;
    }
    return false;
  }
  bool line_ready() const override { return true; }
  bool waited() const { return waited_; }
  size_t output_at_wait() const { return output_at_wait_; }

 private:
  struct bytes {
    given_answers& a;
    int peek() {
      return a.pos_ < a.text_.size() ? static_cast<unsigned char>(a.text_[a.pos_]) : -1;
    }
    void skip() { a.pos_++; }
  };

  kept_output& out_;
  std::string text_;
  size_t pos_ = 0;
  run_state* run_ = nullptr;
  bool waited_ = false;
  size_t output_at_wait_ = 0;
};

// Blanks and control bytes of a one-line text shown in a comment become single blanks.
std::string comment_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool space = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// "2026-12-25T17:40:12Z" as "2026-12-25 17:40" and "20261225-1740".
std::string shown_minute(const std::string& date) {
  return date.size() >= 16 ? date.substr(0, 10) + " " + date.substr(11, 5) : date;
}
std::string name_minute(const std::string& date) {
  std::string digits;
  for (char c : date.substr(0, 16)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.size() == 12 ? digits.substr(0, 8) + "-" + digits.substr(8) : digits;
}

std::string lesson_stem(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The "|" lines of an output; an empty output is one line without a line feed.
void append_output_lines(std::string& out, std::string_view output) {
  std::vector<output_line> lines = split_output(output);
  for (const output_line& l : lines) {
    std::string text = encode_output_line(l.text, l.line_feed);
    out += text.empty() ? "|\n" : "| " + text + "\n";
  }
  if (lines.empty()) out += "|\\\n";
}

}  // namespace

std::string file_name_part(std::string_view text, std::string_view fallback) {
  std::string out;
  for (char c : text) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    bool dash = c == ' ' || c == '\t' || c == '-' || c == '_';
    if (keep) {
      out += c;
    } else if (dash && !out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? std::string(fallback) : out;
}

learner_record make_learner_record(const record_request& request) {
  learner_record record;
  kept_output out;
  given_answers answers(request.answers, out);
  run_state run(out, answers);
  answers.watch(run);
  memory_source source(request.lesson);
  int status = run_program(run, source);
  if (out.overflowed()) {
    record.problem = "the lesson printed more than pilot-test keeps of a run";
    return record;
  }
  std::string output = out.text();
  if (answers.waited()) output.resize(answers.output_at_wait());

  std::string learner;
  if (!request.learner_variable.empty()) {
    if (const symbol* v = run.symbols.find(request.learner_variable)) learner = v->text;
  }
  std::string score;
  if (!request.score_variable.empty()) {
    if (const symbol* v = run.symbols.find(request.score_variable)) {
      score = std::to_string(v->number);
      if (request.out_of >= 0) score += " of " + std::to_string(request.out_of);
    }
  }

  record.file_name = file_name_part(lesson_stem(request.lesson_name), "lesson") + "-" +
                     file_name_part(learner, "learner") + "-" + name_minute(request.date) +
                     ".scenarios";
  std::string& t = record.text;
  t += "# The record of one learner's run of \"" + comment_text(request.title) +
       "\", saved by its learner page.\n";
  t += "# Replay it with: pilot-test " + record.file_name + "\n";
  t += "lesson: " + comment_text(request.lesson_name) + "\n";
  t += "scenario: " + (learner.empty() ? std::string("learner") : encode_value(learner)) + ", " +
       shown_minute(request.date) + "\n";
  if (!learner.empty()) t += "learner: " + encode_value(learner) + "\n";
  t += "date: " + request.date + "\n";
  if (!score.empty()) t += "score: " + score + "\n";
  for (const std::string& answer : request.answers) {
    std::string value = encode_value(answer);
    t += value.empty() ? "answer:\n" : "answer: " + value + "\n";
  }
  if (answers.waited()) {
    t += "input waits\n";
  } else {
    t += "status: " + std::to_string(status) + "\n";
  }
  append_output_lines(t, output);
  return record;
}

}  // namespace pilot::web
