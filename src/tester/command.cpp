// src/tester/command.cpp: pilot-test's options, its runs of every scenario, and its reports.
#include "tester/command.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>

#include "base/ascii_case.h"
#include "base/variable_name.h"
#include "sys/clock.h"
#include "sys/options.h"
#include "sys/safe_write.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/class_results.h"
#include "tester/coverage.h"
#include "tester/escapes.h"
#include "tester/lesson_file.h"
#include "tester/record.h"
#include "tester/record_inputs.h"
#include "tester/report.h"
#include "tester/results.h"
#include "tester/scenario_files.h"
#include "tester/scenario_parser.h"
#include "tester/scenario_run.h"
#include "tester/update.h"
#include "tester/verdict.h"

namespace pilot::tester {

namespace {

constexpr const char* REPORT_INDENT = "     ";  // under "FAIL ", the reports of a scenario
// A value this large has 16 digits, which is why the --max-lines row accepts up to 16 of them
// before it converts.
constexpr int64_t MAX_MAX_LINES = INT64_C(1000000000000000);  // far beyond any lesson's need
constexpr int MAX_SCORE = 32767;  // a score is a number variable's value
constexpr int MIN_SCORE = -32768;

enum class coverage_form { none, text, json };

// What the command line asked for, filled in by the rows of OPTIONS. An empty record, report,
// lesson, learner or score stands for an option that was not given; parse_options and
// run_pilot_test choose the mode by testing for that.
struct options {
  coverage_form coverage = coverage_form::none;
  bool update = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> name_parts;  // -k: a scenario runs when its name holds one
  int64_t max_lines = DEFAULT_MAX_LINES;
  std::string record;  // --record FILE
  bool force = false;
  std::string learner;  // --record's variables and settings, as pilot-page takes them
  std::string score;
  // Optional rather than a number with a special value, because 0 and negative numbers are valid
  // for the mastery score.
  std::optional<int> out_of;
  std::optional<int> mastery;
  bool results = false;
  std::string report;  // --report FILE
  std::string lesson;  // --lesson FILE
  std::vector<std::string> files;
};

// A whole number from `low` to `high` for `option`; "" or the fault.
std::string take_number(const std::string& value, int low, int high, const char* option,
                        std::optional<int>& into) {
  // from_chars skips no blanks and takes no plus sign, and the check on `end` refuses trailing
  // text: "12" gives 12, while "12x", " 12" and "" are faults. A number too large for an int comes
  // back as an error, not wrapped. On a fault `into` keeps what it had.
  int n = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc() || end != value.data() + value.size() || n < low || n > high) {
    return std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not '" + value + "'";
  }
  into = n;
  return "";
}

using row = option_row<options>;

// One table serves both read_options and help_text, so an option and its help text change
// together. A row that takes a value returns "" when it accepted it, or the whole message for the
// user; a flag cannot fail. Rules that involve more than one option are in parse_options, since a
// row cannot know what comes after it.
constexpr row OPTIONS[] = {
    row::file("FILE", "",
              [](options& o, const std::string& file) -> std::string {
                o.files.push_back(file);
                return "";
              }),
    row::optional("--coverage",
                  "after the results, list each lesson's lines with how often the\n"
                  "scenarios ran them (##### never, - no line to run), and the\n"
                  "conditions that never held or never failed",
                  [](options& o, const std::string* form) -> std::string {
                    if (form == nullptr || *form == "text") {
                      o.coverage = coverage_form::text;
                    } else if (*form == "json") {
                      o.coverage = coverage_form::json;
                    } else {
                      return "--coverage takes no value or =json, not '" + *form + "'";
                    }
                    return "";
                  }),
    row::note("--coverage=json",
              "the results and the coverage as JSON on standard output; the\n"
              "results for people go to standard error"),
    row::flag("--update", "rewrite the | lines of each whole output with what the lesson\nprinted",
              [](options& o) { o.update = true; }),
    row::value("-k", "TEXT", "a TEXT", "run only the scenarios whose names hold TEXT (in any case)",
               [](options& o, const std::string& text) -> std::string {
                 // Each -k adds a text instead of replacing the last one, and selected() accepts a
                 // name that holds at least one of them.
                 o.name_parts.push_back(text);
                 return "";
               }),
    row::value("--max-lines", "N", "a number",
               "stop a run after N lines as a loop that never ends (default 1000000)",
               [](options& o, const std::string& value) -> std::string {
                 // The digits are checked first because stoll would throw on text that is no
                 // number or does not fit. Sixteen digits at most is 9999999999999999, which fits
                 // an int64_t. Anything else becomes 0 and is refused by the range check below, so
                 // "", "-5" and "1e6" all get the same message.
                 bool digits = !value.empty() && value.size() <= 16 &&
                               value.find_first_not_of("0123456789") == std::string::npos;
                 int64_t n = digits ? std::stoll(value) : 0;
                 if (n < 1 || n > MAX_MAX_LINES) {
                   return "--max-lines takes a whole number from 1 to " +
                          std::to_string(MAX_MAX_LINES) + ", not '" + value + "'";
                 }
                 o.max_lines = n;
                 return "";
               }),
    row::value("--record", "FILE", "a FILE for the record",
               "play LESSON at the terminal and write the run to FILE as a record",
               [](options& o, const std::string& file) -> std::string {
                 // A second --record is refused instead of silently replacing the first, since the
                 // name decides which file is written. --report and --lesson do the same.
                 if (!o.record.empty()) return "--record names one FILE";
                 o.record = file;
                 return "";
               }),
    row::flag("--force", "with --record, replace a FILE that exists",
              [](options& o) { o.force = true; }),
    row::value("--learner", "'$VAR'", "a text variable, such as '$NAME'",
               "with --record, the variable that holds the learner's name",
               [](options& o, const std::string& v) -> std::string {
                 if (!is_variable_name(v, '$')) {
                   return "--learner needs a text variable, such as '$NAME', not '" + v + "'";
                 }
                 o.learner = v;
                 return "";
               }),
    row::value("--score", "'#VAR'", "a number variable, such as '#SCORE'",
               "with --record, the number variable that holds the score at the end",
               [](options& o, const std::string& v) -> std::string {
                 if (!is_variable_name(v, '#')) {
                   return "--score needs a number variable, such as '#SCORE', not '" + v + "'";
                 }
                 o.score = v;
                 return "";
               }),
    row::value("--out-of", "N", "a whole number from 1 to 32767",
               "with --record and --score, the score's maximum",
               [](options& o, const std::string& v) -> std::string {
                 return take_number(v, 1, MAX_SCORE, "--out-of", o.out_of);
               }),
    row::value("--mastery", "N", "a whole number from -32768 to 32767",
               "with --record and --score, the score that passes",
               [](options& o, const std::string& v) -> std::string {
                 return take_number(v, MIN_SCORE, MAX_SCORE, "--mastery", o.mastery);
               }),
    row::flag("--results", "print the RECORDs as CSV on standard output",
              [](options& o) { o.results = true; }),
    row::value("--report", "FILE", "a FILE for the page",
               "write the RECORDs' results to FILE as a page (HTML): the class,\n"
               "each question, charts",
               [](options& o, const std::string& file) -> std::string {
                 if (!o.report.empty()) return "--report names one FILE";
                 o.report = file;
                 return "";
               }),
    row::value("--lesson", "FILE", "the lesson FILE",
               "with --results or --report, mark every RECORD on the lesson FILE,\n"
               "whatever lesson it names",
               [](options& o, const std::string& file) -> std::string {
                 if (!o.lesson.empty()) return "--lesson names one FILE";
                 o.lesson = file;
                 return "";
               }),
    row::flag("--help", "print this help and exit", [](options& o) { o.help = true; }),
    row::flag("--version", "print the version and exit", [](options& o) { o.version = true; }),
};

constexpr tool_about TOOL = {
    "pilot-test",
    "Usage: pilot-test [OPTIONS] FILE...\n"
    "       pilot-test --record FILE [--force] [--learner '$VAR'] [--score '#VAR'] LESSON\n"
    "       pilot-test --results|--report FILE [--lesson FILE] RECORD...\n",
    "Runs the scenarios of each scenario FILE: scripted learners for a lesson, and what the\n"
    "lesson must print for them. Prints ok or FAIL for each scenario, with what went wrong,\n"
    "and last \"N passed, N failed\".\n"
    "\n"
    "--record plays LESSON at the terminal, as pilot runs it, and writes the run to FILE as\n"
    "a scenario (a record): the answers typed, the whole output, the status. --force lets it\n"
    "replace a FILE that exists.\n"
    "--results prints one CSV row for each RECORD (a learner's run, saved by a learner page\n"
    "or by --record; a folder or a zip of them): the learner, the date, whether the lesson\n"
    "was finished, the score, and each answer under its question, marked right or wrong.\n"
    "--report writes the same as a page. Each record is replayed on its lesson (or on the\n"
    "one --lesson names), and marked again where that lesson changed since.\n",
    "A scenario file (the | lines are the whole output; the other checks are shows:,\n"
    "shows line:, never shows: and status:; input ends lets the answers run out, input\n"
    "waits stops the run where the lesson asks for one more):\n"
    "  lesson: capitals.pil\n"
    "  scenario: right at the first try\n"
    "  answer: Ann\n"
    "  answer: Paris\n"
    "  shows: Right, Ann!\n"
    "  | Hello! What is your name?\n"
    "  | > Welcome, Ann. Let us talk about capitals.\n"
    "  | ...\n"
    "\n"
    "Exit status: 0 all passed, 1 a scenario failed (or a record was edited, did not replay\n"
    "or lost its lesson), 2 a wrong command line, a scenario file that cannot be read, has\n"
    "a fault or cannot be rewritten, or a record or a report that cannot be written.\n"
    "The whole form: pilot-test(1), and the guide's section \"Testing a lesson\".\n",
};

// "" or the fault of the command line.
std::string parse_options(const std::vector<std::string>& args, options& o) {
  if (std::string fault = read_options(args, OPTIONS, o); !fault.empty()) return fault;
  // True when no option that belongs to running scenarios was given. The line limit is compared by
  // value, so --max-lines with the default number written out counts as not given.
  bool plain = o.coverage == coverage_form::none && !o.update && o.name_parts.empty() &&
               o.max_lines == DEFAULT_MAX_LINES;
  bool reading = o.results || !o.report.empty();
  bool record_settings = !o.learner.empty() || !o.score.empty() || o.out_of || o.mastery;
  // Recording is a mode of its own: with --record the other modes' options are refused, and in the
  // branch after it the options that only serve --record are refused without it.
  if (!o.record.empty()) {
    if (!plain || reading || !o.lesson.empty()) {
      return "--record takes no other option but --force, --learner, --score, --out-of and "
             "--mastery";
    }
    if (o.files.size() != 1) return "--record plays one LESSON: pilot-test --record FILE LESSON";
    if ((o.out_of || o.mastery) && o.score.empty()) {
      return std::string(o.out_of ? "--out-of" : "--mastery") +
             " needs --score, the variable that holds the score";
    }
    // Equal values are allowed: --out-of 10 with --mastery 10 means that only full marks pass,
    // while --mastery 11 is refused.
    if (o.out_of && o.mastery && *o.mastery > *o.out_of) {
      return "--mastery " + std::to_string(*o.mastery) + " is more than --out-of " +
             std::to_string(*o.out_of) + ": no learner could pass";
    }
  } else if (o.force || record_settings) {
    // Names one offending option even when several were given, the first in this fixed order,
    // whatever their order on the command line.
    return std::string(o.force              ? "--force"
                       : !o.learner.empty() ? "--learner"
                       : !o.score.empty()   ? "--score"
                       : o.out_of           ? "--out-of"
                                            : "--mastery") +
           " goes with --record";
  }
  // With --record, --lesson was already refused above, so this is reached for a plain run of
  // scenarios.
  if (!o.lesson.empty() && !reading) return "--lesson goes with --results or --report";
  if (reading && (!plain || o.files.empty())) {
    return o.files.empty() ? "--results and --report need the records: pilot-test --results "
                             "RECORD..."
                           : "--results and --report take no other option but --lesson";
  }
  // An empty list of scenario files is not a fault here, so that --help and --version work alone;
  // run_pilot_test checks for it after those two.
  return "";
}

// Both the name and the text are lowered before the search, so -k PARIS finds "right about Paris".
// Without -k every scenario is selected.
bool selected(const options& o, const scenario& s) {
  if (o.name_parts.empty()) return true;
  std::string name = ascii_lower(s.name);
  for (const std::string& part : o.name_parts) {
    if (name.find(ascii_lower(part)) != std::string::npos) return true;
  }
  return false;
}

// One scenario run, judged, or kept for --update to write and then judged.
struct scenario_result {
  // An index, not a pointer: update_file replaces the whole parsed file between the run and the
  // judging, and a pointer into the old one would dangle. It stays right because the rewritten
  // file holds the same scenarios in the same order.
  size_t scenario = 0;
  run_outcome outcome;  // emptied once judged, unless --update writes it
  bool ran = false;     // the lesson could be run
  std::string problem;  // why it could not
  // Points into the tester's coverage_, and stays null until run_one has looked the lesson up.
  const lesson_file* lesson = nullptr;
  std::string claims_not_given;  // of a record on its own lesson: what of its score or learner
                                 // the run does not give
  verdict v;
  bool judged = false;
  bool updated = false;
};

// Runs the files one after another and gathers the totals, the coverage and the entries for the
// JSON over all of them. It keeps references to the options and the two outputs, which must
// outlive it.
class tester {
 public:
  tester(const options& o, output& results, output& err) : o_(o), results_(results), err_(err) {}

  // Runs the selected scenarios of `f`, rewrites it if asked, and prints its results. False
  // when it could not be rewritten.
  bool run_file(loaded_file& f) {
    // Works in two passes: run the selected scenarios, judging those that need no rewriting, then
    // rewrite the file and judge the rest. Printing waits for the second pass, so the results come
    // out in file order with the line numbers the file has after the rewrite.
    std::vector<scenario_result> done;
    for (size_t i = 0; i < f.file.scenarios.size(); i++) {
      if (!selected(o_, f.file.scenarios[i])) continue;
      scenario_result r = run_one(f.file, i);
      // Judged now, unless --update is to write it: an output may be large.
      if (!(o_.update && to_update(f.file.scenarios[i], r))) judge(f.file, r);
      done.push_back(std::move(r));
    }
    // Must come before the loop below, which judges the runs still waiting against the new text.
    // Without --update nothing is written, and that counts as success.
    bool written = !o_.update || update_file(f, done);
    for (scenario_result& r : done) {
      if (!r.judged) judge(f.file, r);
      // Looked up again here because update_file may have replaced f.file; a reference taken in
      // the first loop would no longer be valid.
      const scenario& s = f.file.scenarios[r.scenario];
      std::string head =
          visible(f.file.path) + ":" + std::to_string(s.line) + ": " + visible(s.name);
      if (r.updated) head += " (output updated)";
      results_.text((r.v.passed ? "ok   " : "FAIL ") + head + "\n" + r.v.report);
      (r.v.passed ? passed_ : failed_)++;
      entries_.push_back({f.file.path, s.line, s.name, lesson_path(f.file, s), r.v.passed});
    }
    return written;
  }

  size_t passed() const { return passed_; }
  size_t failed() const { return failed_; }
  // The lessons that some scenario ran, in the order they were first named.
  std::vector<lesson_coverage> coverage() const {
    std::vector<lesson_coverage> ran;
    for (const lesson_coverage& c : coverage_) {
      // An entry is made as soon as a lesson is looked up, even when it cannot be read, so those
      // that no run got through are left out here.
      if (c.scenarios > 0) ran.push_back(c);
    }
    return ran;
  }
  const std::vector<scenario_entry>& entries() const { return entries_; }

 private:
  // Finds the one entry that holds a lesson's counts, loading the lesson the first time a path is
  // met. A lesson with a problem is kept too, so later scenarios that name the same path get that
  // problem without another load.
  lesson_coverage& lesson_for(const std::string& path) {
    auto known = by_path_.find(path);
    if (known != by_path_.end()) return coverage_[known->second];
    lesson_file lesson = load_lesson(path, path);
    // Two paths can lead to the same lesson. When the keys match, the new path is tied to the
    // entry already there and the copy just loaded is dropped, so the counts add up in one place
    // instead of being split.
    for (size_t i = 0; i < coverage_.size(); i++) {
      if (coverage_[i].lesson.key == lesson.key) {
        by_path_[path] = i;
        return coverage_[i];
      }
    }
    // The size before the push is the index the new entry will get. Entries are only ever added at
    // the end, so a stored index stays right.
    by_path_[path] = coverage_.size();
    coverage_.push_back({std::move(lesson), {}, 0});
    return coverage_.back();
  }

  void judge(const scenario_file& f, scenario_result& r) {
    const scenario& s = f.scenarios[r.scenario];
    r.v = r.ran ? judge_run(s, *r.lesson, r.outcome, o_.max_lines, REPORT_INDENT)
                : judge_unrunnable(r.problem, REPORT_INDENT);
    // Fails the scenario even when each of its own checks passed, and puts this line ahead of
    // whatever else the report says.
    if (!r.claims_not_given.empty()) {
      r.v.passed = false;
      r.v.report = REPORT_INDENT +
                   std::string(
                       "the record was edited by hand (its lesson is the one it was "
                       "made on, the same digest): ") +
                   r.claims_not_given + "\n" + r.v.report;
    }
    // Frees the output, which may be large, and leaves nothing to judge a second time: run_file
    // looks at `judged` before it calls this again.
    r.outcome = run_outcome();
    r.judged = true;
  }

  // True when --update writes the run into the scenario: it ran to its own end (or to the
  // answer a record saved mid-lesson stops at) and the scenario has "|" lines that say
  // something else, or expects nothing yet.
  static bool to_update(const scenario& s, const scenario_result& r) {
    // A run the tester stopped did not show what the lesson does: nothing to write.
    bool stopped_as_expected = s.input_waits && r.outcome.waited;
    // With "input waits", a run that stopped at the request for one more answer did what was
    // expected and may be written. A run cut short in some other way, such as at the line limit,
    // may not.
    if (!r.ran || (r.outcome.cut_short() && !stopped_as_expected)) return false;
    // A scenario that has other checks but no | lines is left alone: its author chose what to
    // test, and a whole output is not added to it.
    if (!s.output && !s.expects_nothing()) return false;
    // A run that waits has no status to compare, so only its output can differ. Otherwise a
    // changed status is enough for a rewrite, even when the output is the same.
    bool same_status = s.input_waits || s.status == r.outcome.status;
    return !(s.output && *s.output == r.outcome.output && same_status);
  }

  // Runs one scenario and returns what happened, without judging it. Each early return leaves
  // `ran` false and gives a `problem`, which judge() turns into a failed scenario.
  scenario_result run_one(const scenario_file& f, size_t index) {
    const scenario& s = f.scenarios[index];
    scenario_result r;
    r.scenario = index;
    std::string path = lesson_path(f, s);
    // This reference, and the pointer taken from it, survive later lookups because a deque does
    // not move its elements when one is added at the end. The run adds its counts straight into
    // this entry.
    lesson_coverage& c = lesson_for(path);
    r.lesson = &c.lesson;
    if (!c.lesson.problem.empty()) {
      r.problem = c.lesson.problem;
      return r;
    }
    // A record made on this very lesson is held to the score and the learner it names.
    bool holds_claims = !s.digest.empty() && s.digest == c.lesson.digest &&
                        (!s.score_variable.empty() || !s.learner_variable.empty());
    // Filled in by at_end during run_scenario, while the run's variables still exist, and read
    // only after it returns. It must therefore be declared outside the callback, which holds it by
    // reference.
    ended_values values;
    auto at_end = [&](run_state& run) {
      values = values_at_end(run, s.learner_variable, s.score_variable);
    };
    if (!run_scenario(s, path, o_.max_lines, &c.counts, r.outcome,
                      holds_claims ? std::function<void(run_state&)>(at_end) : nullptr)) {
      r.problem = "cannot open the lesson '" + visible(path) + "': " + r.outcome.read_error;
      return r;
    }
    if (holds_claims && !(s.input_waits ? r.outcome.waited : !r.outcome.cut_short())) {
      holds_claims = false;  // a run stopped elsewhere than the record: its report says so
    }
    if (holds_claims) {
      r.claims_not_given = claims_not_given(s, s.score_variable, s.learner_variable, values);
    }
    // Set, and the scenario counted, only once the lesson was really run; coverage() relies on
    // that count.
    r.ran = true;
    c.scenarios++;
    return r;
  }

  // Writes what the runs printed into the "|" lines, and reads the file again so the
  // scenarios are judged against what it now says. False, and the file left as it is, when
  // it cannot be written safely.
  bool update_file(loaded_file& f, std::vector<scenario_result>& done) {
    std::vector<output_update> updates;
    for (scenario_result& r : done) {
      // What is not yet judged at this point is exactly what to_update chose in run_file, so no
      // second test is needed.
      if (r.judged) continue;
      // A run that waits has not ended: it has no status to write.
      const scenario& s = f.file.scenarios[r.scenario];
      updates.push_back(
          {r.scenario, r.outcome.output, s.input_waits ? s.status : r.outcome.status});
      r.updated = true;
    }
    if (updates.empty()) return true;
    // All the changes go into one rewrite, made from the text and the parse that belong together;
    // after a first rewrite the old parse would no longer match the text.
    std::string text = rewrite_outputs(f.text, f.file, updates);
    scenario_file reread;
    // The parser is given only the text, so the path has to be carried over by hand; the reports
    // and the lesson's path are worked out from it.
    reread.path = f.file.path;
    std::string problem = rewrite_problem(f, text, reread);
    if (!problem.empty()) {
      report(err_, TOOL.name, "cannot rewrite '" + f.file.path + "': " + problem);
      // Nothing was written, so no result may say "(output updated)". The file in memory is
      // unchanged too, and run_file goes on to judge these runs against the old lines.
      for (scenario_result& r : done) r.updated = false;
      return false;
    }
    // The parse and the text are replaced together, and only after the write succeeded, so that
    // memory and disk agree.
    f.file = std::move(reread);
    f.text = std::move(text);
    return true;
  }

  // Writes `text` over the file `f` was read from, read back into `reread` first; "" or why
  // it was not written.
  static std::string rewrite_problem(const loaded_file& f, const std::string& text,
                                     scenario_file& reread) {
    // Never a file that pilot-test would then refuse to read.
    if (text.size() > MAX_SCENARIO_FILE_BYTES) {
      // The shift by 20 divides by 1048576 and rounds down: 18000000 bytes are shown as 17 MiB.
      return "the new text would be " + std::to_string(text.size() >> 20) + " MiB, more than the " +
             std::to_string(MAX_SCENARIO_FILE_BYTES >> 20) +
             " MiB a scenario file may hold; it is left as it was";
    }
    std::vector<format_error> errors;
    if (!parse_scenario_file(text, reread, errors)) {  // cannot happen; keep the file as it was
      return "the new text would not read back (line " + std::to_string(errors[0].line) + ": " +
             errors[0].message + "); it is left as it was";
    }
    // The text as it was first read goes along with the new one, so that a file saved by an editor
    // while the scenarios ran is reported as changed and not overwritten.
    write_outcome written = replace_file_contents(f.file.path, f.text, text);
    if (written.result == write_result::changed) {
      return describe_write(written) +
             " (saved meanwhile?), and is left as it is: run pilot-test --update again";
    }
    if (!written.ok()) return describe_write(written) + "; it is left as it was";
    return "";
  }

  const options& o_;
  output& results_;
  output& err_;
  std::deque<lesson_coverage> coverage_;  // keeps its place as it grows: runs point into it
  // Several paths may share one index into coverage_, when they turned out to name the same
  // lesson.
  std::map<std::string, size_t> by_path_;
  std::vector<scenario_entry> entries_;
  size_t passed_ = 0;
  size_t failed_ = 0;
};

int usage_error(output& err, const std::string& message) {
  report_usage_error(err, TOOL, message);
  return TEST_USAGE_ERROR;
}

// --results and --report: the records read once, for the CSV, the page, or both.
int show_class(const options& o, const test_process& process, output& out, output& err) {
  class_request request;
  gather_records(o.files, request.inputs);
  if (!o.lesson.empty()) {
    // Loaded before any record is read: when the lesson that is to mark them all cannot be used,
    // the command stops here with nothing printed as CSV and no page written.
    request.lesson = load_lesson(o.lesson, o.lesson);
    if (!request.lesson->problem.empty()) {
      report(err, TOOL.name, request.lesson->problem);
      return TEST_USAGE_ERROR;
    }
  }
  request.read_lesson = [](const std::string& path) {
    lesson_file lesson = load_lesson(path, path);
    // Records moved away from their lesson (a downloads folder) name it where it no longer is.
    if (!lesson.problem.empty()) lesson.problem += " (--lesson FILE names it where it is)";
    return lesson;
  };
  class_results results = read_class(request, err);
  // The statuses grow with how bad the outcome is, so the largest one wins: a reading that gave 1
  // followed by a CSV that gave 0 still ends with 1. The CSV and the page are both attempted even
  // after a bad reading.
  int status = results.status;
  if (o.results) status = std::max(status, show_results(results, out, err));
  if (!o.report.empty())
    status = std::max(status, write_report(results, o.report, process.now, err));
  return status;
}

}  // namespace

// Supplies the real standard input and the current time; the overload below takes both from its
// caller.
int run_pilot_test(const std::vector<std::string>& args, output& out, output& err) {
  test_process process;
  process.input_fd = 0;
  process.now = clock_now();
  return run_pilot_test(args, process, out, err);
}

int run_pilot_test(const std::vector<std::string>& args, const test_process& process, output& out,
                   output& err) {
  options o;
  std::string fault = parse_options(args, o);
  if (!fault.empty()) return usage_error(err, fault);
  if (o.help || o.version) {
    out.text(o.help ? help_text(TOOL, OPTIONS) : version_text(TOOL));
    return TEST_PASSED;
  }
  if (!o.record.empty()) {
    record_request request;
    request.record_path = o.record;
    // There is exactly one file here, since parse_options refuses --record with any other number.
    request.lesson_path = o.files[0];
    request.force = o.force;
    request.input_fd = process.input_fd;
    request.when = process.now;
    request.learner_variable = o.learner;
    request.score_variable = o.score;
    request.out_of = o.out_of;
    request.mastery = o.mastery;
    return record_at_terminal(request, out, err);
  }
  if (o.files.empty()) return usage_error(err, "no scenario file named");
  if (o.results || !o.report.empty()) return show_class(o, process, out, err);

  // Every file is read before any scenario runs: a fault anywhere runs nothing.
  std::vector<std::unique_ptr<loaded_file>> files;
  bool faults = false;
  for (const std::string& path : o.files) {
    auto f = std::make_unique<loaded_file>();
    // Goes on after a faulty file, so that one run reports the faults of all the files.
    if (!load_scenario_file(path, *f, err)) faults = true;
    files.push_back(std::move(f));
  }
  if (faults) return TEST_USAGE_ERROR;
  if (!o.name_parts.empty()) {
    // A -k that matches nothing is a wrong command line; otherwise a misspelt name would end in "0
    // passed, 0 failed" and a status of success. One match in any of the files is enough.
    bool any = false;
    for (const auto& f : files) {
      for (const scenario& s : f->file.scenarios) any = any || selected(o, s);
    }
    if (!any) {
      std::string parts;
      for (const std::string& p : o.name_parts) {
        parts += (parts.empty() ? "'" : ", '") + visible(p) + "'";
      }
      return usage_error(err, "no scenario name holds " + parts);
    }
  }

  // With --coverage=json standard output must hold nothing but the JSON, so that another program
  // can read it; the lines for people move to the error output.
  output& results = o.coverage == coverage_form::json ? err : out;
  tester t(o, results, err);
  bool all_written = true;
  // The call stands on the left of && so that it is made for each file, even after one could not
  // be rewritten. The other way round, the files after a failure would be skipped.
  for (auto& f : files) all_written = t.run_file(*f) && all_written;
  if (o.coverage == coverage_form::text) results.text("\n" + coverage_text(t.coverage()));
  if (o.coverage == coverage_form::json) out.text(coverage_json(t.coverage(), t.entries()));
  results.text(std::to_string(t.passed()) + " passed, " + std::to_string(t.failed()) + " failed\n");
  // Tested before the failures, so a file that could not be rewritten decides the exit status even
  // when scenarios failed as well.
  if (!all_written) return TEST_USAGE_ERROR;
  return t.failed() > 0 ? TEST_FAILED : TEST_PASSED;
}

}  // namespace pilot::tester
