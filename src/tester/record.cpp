// src/tester/record.cpp: records written, and runs played at the terminal for them.
#include "tester/record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/byte_source.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "sys/safe_write.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/escapes.h"
#include "tester/exit_status.h"
#include "tester/lesson_file.h"
#include "tester/scenario_files.h"
#include "tester/scenario_parser.h"
#include "tester/scenario_run.h"
#include "tester/update.h"

namespace pilot::tester {

namespace {

// Writes what the lesson prints to the terminal as it comes, as pilot does, and keeps a copy
// of it, up to what a record keeps.
class terminal_copy : public output {
 public:
  explicit terminal_copy(output& terminal) : terminal_(terminal) {
    // Makes the base class hand over its text line by line, so that the terminal is not kept
    // waiting for a full buffer.
    line_buffered = true;  // the terminal's own output decides how it writes lines
  }
  // Flushed here and not left to the base class: once this destructor is done, a virtual call no
  // longer reaches this deliver().
  ~terminal_copy() override { flush(); }
  const std::string& copy() const { return copy_; }
  bool kept_whole() const { return kept_whole_; }

 protected:
  bool deliver(const char* data, size_t count) override {
    // Once a piece would pass the limit, nothing more is copied, not even a later piece that would
    // fit, so the copy stays an unbroken beginning of the output. The terminal still gets every
    // piece, and the lesson plays on to its end.
    if (copy_.size() + count > MAX_CAPTURED_BYTES) kept_whole_ = false;
    if (kept_whole_) copy_.append(data, count);
    terminal_.bytes(data, count);
    // The copy does not affect the result: only the terminal's failure counts, and play_lesson
    // passes it on as output_failed.
    return terminal_.flush();
  }

 private:
  output& terminal_;
  std::string copy_;
  bool kept_whole_ = true;
};

// Standard input, with each answer the lesson reads kept.
class kept_answers : public fd_answers {
 public:
  // Keeps a reference to `run` and adds to it during the play, so `run` must outlive this object
  // and must already be reset.
  kept_answers(int fd, played_run& run) : fd_answers(fd), run_(run) {}

 protected:
  void answer_taken(answer_read result, const char* line) override {
    // An empty answer is kept like any other, since a replay must give the same number of answers
    // in the same order. The end of input is no answer and only sets the flag that becomes "input
    // ends".
    if (result == answer_read::answer) run_.answers.emplace_back(line);
    if (result == answer_read::ended) run_.input_ended = true;
  }

 private:
  played_run& run_;
};

bool has_control_byte(const std::string& text) {
  for (char c : text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass for a control byte.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

// The path goes into the "lesson:" line as it is, without encode_value, so one that the line
// cannot carry has to be refused: a line feed in it would start another line of the record. The
// empty path is dealt with first because front() and back() need a character.
std::string record_path_problem(const std::string& path) {
  if (path.empty()) return "it is empty";
  if (has_control_byte(path)) return "it holds a control byte";
  if (path.front() == ' ' || path.back() == ' ') return "it begins or ends with a blank";
  return "";
}

// Free text such as the names and answers passes through encode_value, while the lesson, digest
// and variable names are written raw and must already fit on a line. Fields without a value leave
// out their line. The answers keep their order, which is the order a replay gives them in.
std::string record_text(const record_fields& r) {
  std::string out;
  for (const std::string& comment : r.comments) out += "# " + visible(comment) + "\n";
  out += "lesson: " + r.lesson + "\n";
  if (!r.digest.empty()) out += "digest: " + r.digest + "\n";
  out += "scenario: " + encode_value(r.name) + "\n";
  if (!r.learner.empty()) out += "learner: " + encode_value(r.learner) + "\n";
  if (!r.learner_variable.empty()) out += "learner variable: " + r.learner_variable + "\n";
  if (!r.date.empty()) out += "date: " + encode_value(r.date) + "\n";
  if (r.score) {
    out += "score: " + std::to_string(r.score->points);
    if (r.score->out_of) out += " of " + std::to_string(*r.score->out_of);
    out += "\n";
  }
  if (!r.score_variable.empty()) out += "score variable: " + r.score_variable + "\n";
  if (r.mastery) out += "mastery: " + std::to_string(*r.mastery) + "\n";
  for (const std::string& answer : r.answers) {
    std::string value = encode_value(answer);
    // An empty answer still gets its line, but without a blank after the colon; leaving it out
    // would shift the answers after it.
    out += value.empty() ? "answer:\n" : "answer: " + value + "\n";
  }
  if (r.input_ends) out += "input ends\n";
  if (r.input_waits) out += "input waits\n";
  if (r.status) out += "status: " + std::to_string(*r.status) + "\n";
  for (const std::string& line : scenario_output_lines(r.output)) out += line + "\n";
  return out;
}

// A value stays unset both when no variable was named and when the run has no such variable.
// Values are copied, so they can be used after the run_state is gone.
ended_values values_at_end(run_state& run, const std::string& learner_variable,
                           const std::string& score_variable) {
  ended_values values;
  if (!learner_variable.empty()) {
    if (const symbol* v = run.symbols.find(learner_variable)) values.learner = v->text();
  }
  if (!score_variable.empty()) {
    if (const symbol* v = run.symbols.find(score_variable)) values.score = v->number;
  }
  return values;
}

// Compares what a scenario claims with what its run ended with, and returns "" when they agree. A
// claim is checked only if its variable is named, since otherwise there is nothing in the run to
// hold it to.
std::string claims_not_given(const scenario& s, const std::string& score_variable,
                             const std::string& learner_variable, const ended_values& values) {
  std::vector<std::string> what;
  if (!score_variable.empty()) {
    // Two missing scores agree, and one missing does not. Comparing has_value() first also means
    // that *values.score is read only when both are there. A claim of 7 against an end of 5 gives
    // "it says the score is 7, the run ends with 5".
    bool same = s.score.has_value() == values.score.has_value() &&
                (!s.score || s.score->points == *values.score);
    if (!same) {
      what.push_back("it says the score is " +
                     (s.score ? std::to_string(s.score->points) : std::string("none")) +
                     ", the run ends with " +
                     (values.score ? std::to_string(*values.score) : std::string("none")));
    }
  }
  // A learner variable the run never set counts as "", so it agrees with a record that has no
  // learner.
  if (!learner_variable.empty() && s.learner != values.learner.value_or("")) {
    what.push_back("it says the learner is '" + visible(s.learner) + "', the run '" +
                   visible(values.learner.value_or("")) + "'");
  }
  std::string text;
  for (size_t i = 0; i < what.size(); i++) text += (i == 0 ? "" : "; ") + what[i];
  return text;
}

std::string record_date(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[sizeof "2026-12-25T17:40:12Z" + 8];  // room for a year of more digits
  // strftime returns the number of characters written, here 20 for a year of four digits, or 0 if
  // they do not fit; the date is then "" and record_text leaves out its line.
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

std::string record_minute(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[sizeof "2026-12-25 17:40" + 8];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc));
}

void play_lesson(std::string_view lesson, int input_fd, output& terminal,
                 const std::string& learner_variable, const std::string& score_variable,
                 played_run& run) {
  // Reset before kept_answers is made, which adds to this same object; a reset any later would
  // lose answers.
  run = played_run();
  memory_source program(lesson);
  terminal_copy out(terminal);
  kept_answers answers(input_fd, run);
  run_state state(out, answers);
  run.status = run_program(state, program);
  // Pushes out what is still buffered, so that the copy, kept_whole and failed() below take in the
  // last of the output.
  out.flush();
  run.output = out.copy();
  run.output_kept_whole = out.kept_whole();
  run.output_failed = out.failed();
  // Read while `state` is still alive; it goes when this function returns.
  run.values = values_at_end(state, learner_variable, score_variable);
}

namespace {

// The lesson's path as the record's "lesson:" names it: relative to the record's folder.
std::string path_from_record(const std::string& record_path, const std::string& lesson_path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::path lesson = fs::absolute(lesson_path, ignored).lexically_normal();
  fs::path folder = fs::absolute(record_path, ignored).parent_path().lexically_normal();
  fs::path relative = lesson.lexically_relative(folder);
  return relative.empty() ? lesson.string() : relative.string();
}

// Why the text would not read back as the run it records, or "".
std::string read_back_problem(const std::string& text, const played_run& run) {
  // Checked first, so that a text too long for a scenario file is not parsed at all.
  if (text.size() > MAX_SCENARIO_FILE_BYTES) {
    return "it would be " + std::to_string(text.size() >> 20) + " MiB, more than the " +
           std::to_string(MAX_SCENARIO_FILE_BYTES >> 20) + " MiB a scenario file may hold";
  }
  scenario_file file;
  std::vector<format_error> faults;
  if (!parse_scenario_file(text, file, faults)) {
    return "it would not read back (line " + std::to_string(faults[0].line) + ": " +
           faults[0].message + ")";
  }
  // record_text writes a single "scenario:" line, so the run is the first scenario of the file.
  const scenario& s = file.scenarios[0];
  if (s.answers != run.answers || s.output != run.output || s.input_ends != run.input_ended ||
      s.status != run.status) {
    return "it would not read back as the run";  // cannot happen: the escapes round-trip
  }
  return "";
}

// Writes the record, over an existing file only when forced; "" or why it was not written.
std::string write_record(const record_request& request, const std::string& text) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link counts as existing even if its target is gone.
  if (request.force && lstat(request.record_path.c_str(), &st) == 0) {
    std::string current;
    int error = 0;
    // The present contents are read because replace_file_contents takes them along with the new
    // text.
    if (read_whole_file(request.record_path, MAX_SCENARIO_FILE_BYTES, current, error) ==
        whole_file_read::failed) {
      return std::strerror(error);
    }
    return describe_write(replace_file_contents(request.record_path, current, text));
  }
  // Reached without force, or with it when nothing is there yet. Without force the path is not
  // looked at again here: record_at_terminal did that before the lesson was played.
  return describe_write(write_new_file(request.record_path, text));
}

}  // namespace

// Whatever can be refused beforehand is refused before the lesson is played; afterwards come the
// checks on the output, the text, its reading back and, last, the write. Each refusal reports one
// reason on `err` and returns TEST_USAGE_ERROR.
int record_at_terminal(const record_request& request, output& terminal, output& err) {
  std::string shown = visible(request.record_path);
  auto refuse = [&](const std::string& why) {
    report(err, "pilot-test", why);
    return TEST_USAGE_ERROR;
  };
  struct stat st {};
  if (!request.force && lstat(request.record_path.c_str(), &st) == 0) {
    return refuse("'" + shown +
                  "' exists already: name another file for the record, or give --force to "
                  "replace it");
  }
  // Before the lesson is played, so that the teacher does not play it in vain.
  std::string folder = std::filesystem::path(request.record_path).parent_path().string();
  // A bare file name has no parent path, and access() would fail on an empty name.
  if (folder.empty()) folder = ".";
  // Adding a file to a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return refuse("cannot write the record '" + shown + "' in the folder '" + visible(folder) +
                  "': " + std::strerror(errno));
  }
  // Named from the record's folder, not the current one, so that the two files can be moved
  // together.
  std::string lesson_name = path_from_record(request.record_path, request.lesson_path);
  std::string path_problem = record_path_problem(lesson_name);
  if (!path_problem.empty()) {
    return refuse("the lesson's path '" + visible(lesson_name) +
                  "' cannot be written in a record: " + path_problem);
  }

  // Played from its bytes read whole, so that the record's digest names what was played.
  lesson_file lesson = load_lesson(request.lesson_path, request.lesson_path);
  if (!lesson.problem.empty()) return refuse(lesson.problem);
  played_run run;
  play_lesson(lesson.bytes, request.input_fd, terminal, request.learner_variable,
              request.score_variable, run);
  // Brings out the end of the lesson's output before anything is reported on `err`.
  terminal.flush();
  const std::string nothing = "; no record was written";
  // A run whose output was lost or only partly kept would make a record that a replay could not
  // match, so neither is written.
  if (run.output_failed) return refuse("the lesson's output could not be written" + nothing);
  if (!run.output_kept_whole) {
    return refuse("the lesson printed more than " + std::to_string(MAX_CAPTURED_BYTES >> 20) +
                  " MiB, more than a record keeps" + nothing);
  }

  record_fields r;
  std::string file_name = std::filesystem::path(request.record_path).filename().string();
  r.comments = {"The record of a run of \"" +
                    std::filesystem::path(request.lesson_path).filename().string() +
                    "\" at the terminal, saved by pilot-test --record.",
                "Replay it with: pilot-test " + file_name};
  r.lesson = lesson_name;
  r.digest = lesson.digest;
  r.name = "at the terminal, " + record_minute(request.when);
  r.learner = run.values.learner.value_or("");
  r.learner_variable = request.learner_variable;
  r.date = record_date(request.when);
  // A maximum is recorded only along with a score; if the run never set the score variable, out_of
  // is left out too.
  if (run.values.score) {
    r.score = record_score{*run.values.score, std::nullopt};
    if (request.out_of) r.score->out_of = *request.out_of;
  }
  r.score_variable = request.score_variable;
  if (request.mastery) r.mastery = *request.mastery;
  r.answers = run.answers;
  r.input_ends = run.input_ended;
  r.output = run.output;
  r.status = run.status;
  std::string text = record_text(r);
  // The text is parsed again and compared with the run before the disk is touched, so a text that
  // fails leaves an existing record as it was.
  std::string problem = read_back_problem(text, run);
  if (problem.empty()) problem = write_record(request, text);
  if (!problem.empty()) return refuse("cannot write the record '" + shown + "': " + problem);
  size_t n = run.answers.size();
  report(err, "pilot-test",
         "the record of the run, with " + std::to_string(n) + (n == 1 ? " answer" : " answers") +
             ", is in '" + shown + "'; replay it with: pilot-test " + shown);
  // Tells that the record was written, whatever status the lesson itself ended with; that one is
  // in the record's "status:" line.
  return TEST_PASSED;
}

}  // namespace pilot::tester
