// src/tester/class_results.h: the results of a class, read once for the CSV (--results) and the
// page (--report): the records grouped by the lesson they were made on, each lesson read and
// checked once, each record replayed on it to place its answers under their questions, each
// answer graded, the record checked against the run, and marked again where the lesson changed.
// A record a page saved (with a digest) is marked by the settings most of its class's records
// name (the score's and the learner's variables, the maximum, the mastery score), since the
// page writes the same in each: one that names others is said to be edited.
//
// The questions: an answer's question is the line that typed it (of the lines that typed a
// text since the answer before, the last with a question mark, else the last), named by its
// text as the lesson writes it. The same A: reached after another question, or from another
// place through routines (a drill that asks each word in one routine), is another question:
// one A: line, the line that asked, the U: lines that called. Questions that would share a name
// are named by what they printed.
#ifndef PILOT_TESTER_CLASS_RESULTS_H
#define PILOT_TESTER_CLASS_RESULTS_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/output.h"
#include "tester/lesson_file.h"
#include "tester/record_inputs.h"
#include "tester/scenario.h"
#include "tester/scenario_run.h"

namespace pilot::tester {

struct graded_answer {
  std::string text;
  answer_grade grade = answer_grade::none;
};

struct question {
  std::string text;           // its name: the question as the lesson writes it, or as printed
  line_no answer_line = 0;    // the A: that read its answers
  line_no question_line = 0;  // the line that typed it; 0 when none did
  std::vector<line_no> routine_calls;
  std::string shown;    // what it printed the first time it was asked
  bool graded = false;  // a match tested one of its answers
};

// How a record stands against its replay.
enum class record_check {
  as_recorded,      // the run gives what the record says
  marked_again,     // the lesson changed since (or --lesson named another): marked on it as it is
  not_as_recorded,  // a record that names no digest, and its lesson prints otherwise now
  altered,          // on the very lesson it was made on (its digest the same), the run gives
                    // something else: the record was edited by hand
  no_lesson,        // its lesson cannot be read: the row is what the record says
};

struct learner_result {
  std::string file;  // the record's file, as shown
  int line = 0;      // of its "scenario:" line
  std::string scenario_name;
  std::string learner;  // the run's, where the record names the variable; else the record's
  std::string date;
  bool finished = false;                       // the lesson ended: the learner did not stop before
  std::optional<record_score> score;           // as marked by the run, or as recorded
  std::optional<record_score> recorded_score;  // as the record says
  std::optional<int64_t> mastery;
  std::map<size_t, std::vector<graded_answer>> answers;  // by question
  std::vector<std::string> unplaced;                     // read by no A: of the replay
  record_check check = record_check::as_recorded;
  std::string note;  // what a teacher should know of the row; "" when nothing
};

struct lesson_results {
  std::string path;                       // the lesson as shown (the path it was read by)
  std::string name;                       // its file name
  std::string digest;                     // "" when it could not be read
  std::vector<question> questions;        // in the order the lesson asks them
  std::vector<learner_result> learners;   // in the order the records were read
  std::vector<std::string> mark_changes;  // "Bo 1 -> 2", for the learners whose score changed
};

struct class_results {
  std::vector<lesson_results> lessons;  // each lesson the records were made on, in the order met
  int status = 0;                       // pilot-test's exit status for the reading
};

struct class_request {
  record_inputs inputs;  // the records, gathered
  // --lesson: every record marked on this lesson, whatever lesson it names.
  std::optional<lesson_file> lesson;
  // Reads the lesson a record names, by its path; none is read when it is empty (the browser,
  // which has only the lesson it is given).
  std::function<lesson_file(const std::string& path)> read_lesson;
  int64_t max_lines = DEFAULT_MAX_LINES;
};

// Reads the records and marks them. Every message goes to `err`, one a line, "pilot-test: "
// first: a file that cannot be read or holds faults, a file that is no record, records of two
// versions of one lesson (refused, naming the files), a record that does not replay as it was
// saved, the marks that changed. The status is 2 when a file could not be taken, 1 when a
// record does not stand against its replay or its lesson is missing, else 0.
class_results read_class(const class_request& request, output& err);

// "Bo 1 -> 2": a learner whose score changed, by name (or by file when the record names none).
std::string mark_change(const learner_result& learner);

// Files named in a message: "'a', 'b', 'c', 'd', 'e' and 4 more".
std::string name_files(const std::vector<std::string>& files);

// A score as a cell and a page show it: "4", or "" when there is none.
std::string score_text(const std::optional<record_score>& score);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_CLASS_RESULTS_H
