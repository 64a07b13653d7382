// src/tester/record.h: a learner's run kept as a scenario file (a record), so that pilot-test
// replays it: a run played at the terminal (pilot-test --record), and the text of a record.
//
// A record is the scenario file a learner page saves:
//   # The record of ...
//   lesson: capitals.pil
//   digest: 3f0c9a4e51d2b876      (of the lesson's bytes; older records have none)
//   scenario: Ann, 2026-12-25 17:40
//   learner: Ann
//   learner variable: $NAME   (where the learner's name and the score were taken from)
//   date: 2026-12-25T17:40:12Z
//   score: 4 of 5
//   score variable: #SCORE
//   mastery: 3                (the score that passes)
//   answer: Ann
//   input ends                (or input waits, or neither)
//   status: 0                 (not with input waits)
//   | Hello! What is your name?
#ifndef PILOT_TESTER_RECORD_H
#define PILOT_TESTER_RECORD_H

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "base/output.h"
#include "state/run_state.h"
#include "tester/scenario.h"

namespace pilot::tester {

// What a record says.
struct record_fields {
  std::vector<std::string> comments;  // the "#" lines at the top, without the "# "
  std::string lesson;                 // the lesson's path, relative to the record's folder
  std::string digest;                 // the lesson's (lesson_digest), or "" when not known
  std::string name;                   // of the scenario
  std::string learner;                // "" when not known
  std::string learner_variable;       // "$NAME", or ""
  std::string date;                   // "" when not known
  std::optional<record_score> score;
  std::string score_variable;  // "#SCORE", or ""
  std::optional<int64_t> mastery;
  std::vector<std::string> answers;
  bool input_ends = false;
  bool input_waits = false;
  std::string output;
  std::optional<int> status;
};

// The text of a record (line feeds at the ends of its lines). The comments and the lesson's
// path must be lines of text (record_path_problem says whether a path is).
std::string record_text(const record_fields& record);

// Why `path` cannot be the "lesson:" of a record ("" when it can): a path with a control byte or
// a blank at either end would not read back as written.
std::string record_path_problem(const std::string& path);

// The date of a record (ISO 8601, in UTC: 2026-12-25T17:40:12Z), and the name of a scenario
// recorded then ("2026-12-25 17:40").
std::string record_date(std::time_t when);
std::string record_minute(std::time_t when);

// The values a run ended with of the variables a record names: the learner's name, the score.
struct ended_values {
  std::optional<std::string> learner;  // when the run made the variable
  std::optional<int64_t> score;
};
ended_values values_at_end(run_state& run, const std::string& learner_variable,
                           const std::string& score_variable);

// What the record `s` says of its score and its learner that a run of its lesson does not
// give: the run ended with `values` of `score_variable` and `learner_variable` (each "" when
// not held). "; " between, "" when it gives all it says.
std::string claims_not_given(const scenario& s, const std::string& score_variable,
                             const std::string& learner_variable, const ended_values& values);

// A run of a lesson at the terminal, as pilot runs it, and what it gives a record.
struct played_run {
  std::vector<std::string> answers;  // as the lesson read them
  bool input_ended = false;          // standard input ended before the lesson did
  std::string output;                // everything the lesson printed
  bool output_kept_whole = true;     // false when it printed more than a record keeps
  bool output_failed = false;        // the terminal's output could not be written
  int status = 0;                    // the exit status pilot ends with
  ended_values values;               // of the variables the record names
};

// Runs the lesson `lesson` (its bytes) with answers read from `input_fd` and its output written
// to `terminal` as it comes, and keeps the values of the two variables when they are named.
void play_lesson(std::string_view lesson, int input_fd, output& terminal,
                 const std::string& learner_variable, const std::string& score_variable,
                 played_run& run);

// pilot-test --record FILE LESSON: the lesson played at the terminal, and FILE the record of
// the run. A FILE that exists is replaced only with `force`.
struct record_request {
  std::string record_path;
  std::string lesson_path;
  bool force = false;
  int input_fd = 0;              // the answers typed
  std::time_t when = 0;          // the date of the run
  std::string learner_variable;  // "$NAME": the record's learner is its value at the end, or ""
  std::string score_variable;    // "#SCORE": the record's score, or ""
  std::optional<int> out_of;     // the score's maximum
  std::optional<int> mastery;    // the score that passes
};

// Plays the lesson, writing what it prints to `terminal`, and writes the record; messages go to
// `err`. Returns pilot-test's exit status: 0 when the record was written.
int record_at_terminal(const record_request& request, output& terminal, output& err);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_RECORD_H
