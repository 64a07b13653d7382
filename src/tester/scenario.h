// src/tester/scenario.h: a scenario file as read: scripted learners for lessons, and what each
// lesson must print for them.
#ifndef PILOT_TESTER_SCENARIO_H
#define PILOT_TESTER_SCENARIO_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pilot::tester {

// What must or must not appear in the output, apart from the whole output.
enum class check_kind {
  shows,        // the text appears, after the text of the check before it
  shows_line,   // a whole line of the output is the text, after the check before it
  never_shows,  // the text appears nowhere
};

struct output_check {
  check_kind kind = check_kind::shows;
  std::string text;
  int line = 0;  // of the scenario file
};

// The score a record of a learner's run gives: "score: 4 of 5", or "score: 4".
struct record_score {
  int64_t points = 0;
  std::optional<int64_t> out_of;
};

struct scenario {
  std::string name;
  int line = 0;                      // of its "scenario:" line
  std::string lesson;                // the lesson's path as written, relative to the scenario file
  bool trace = false;                // run as pilot -d
  std::vector<std::string> answers;  // what the learner types, in order
  std::vector<int> answer_lines;     // the line of each answer
  bool input_ends = false;   // after the answers the input ends; otherwise the lesson may not ask
  bool input_waits = false;  // after the answers the lesson asks for one more, and the run must
                             // stop there: the learner stopped (a record saved mid-lesson)
  int input_line = 0;        // of its "input ends" or "input waits" line
  std::optional<std::string> output;  // the whole output, exactly, from its "|" lines
  int output_first_line = 0;          // the first "|" line; 0 when there is none
  int output_last_line = 0;           // the last one
  int status = 0;                     // the exit status the run must end with
  int status_line = 0;                // of its "status:" line; 0 when the scenario has none
  std::vector<output_check> checks;   // in the order written
  // What a record of a learner's run says of the learner, for the results; nothing is checked.
  std::string learner;
  int learner_line = 0;
  std::string date;  // as written: ISO 8601 by the pages and tools that write records
  int date_line = 0;
  std::optional<record_score> score;
  int score_line = 0;
  std::string digest;  // of the lesson the record was made on: 16 hex digits, "" when not known
  std::string score_variable;  // the number variable the score was taken from ("#SCORE"), or ""
  int score_variable_line = 0;
  std::string learner_variable;  // the text variable the learner's name was taken from, or ""
  int learner_variable_line = 0;
  std::optional<int64_t> mastery;  // the score that passes
  int mastery_line = 0;
  int last_line = 0;  // the last line that belongs to the scenario, blank lines and comments aside

  // True when nothing but the exit status is checked: --update gives it output lines.
  bool expects_nothing() const { return !output && checks.empty(); }
  // True when the scenario is a record of a learner's run: it says who, when or how it went.
  bool is_record() const {
    return learner_line != 0 || date_line != 0 || score_line != 0 || !digest.empty();
  }
};

struct scenario_file {
  std::string path;  // as named on the command line
  std::vector<scenario> scenarios;
};

// A fault in a scenario file, for the report "FILE:LINE: message".
struct format_error {
  int line = 0;  // 0: the file as a whole
  std::string message;
};

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SCENARIO_H
