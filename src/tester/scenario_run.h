// src/tester/scenario_run.h: one scenario run in-process through the interpreter library,
// exactly as the pilot command would run the lesson file with the scenario's answers on a pipe.
#ifndef PILOT_TESTER_SCENARIO_RUN_H
#define PILOT_TESTER_SCENARIO_RUN_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_source.h"
#include "base/limits.h"
#include "state/run_state.h"
#include "tester/lesson_file.h"
#include "tester/scenario.h"

namespace pilot::tester {

// A run is stopped once it has run this many lines, unless --max-lines says otherwise.
constexpr int64_t DEFAULT_MAX_LINES = 1000000;
// A run that prints more than this is stopped: no scenario needs to read that much.
constexpr size_t MAX_CAPTURED_BYTES = size_t{16} << 20;
// The lines run last, at most, kept to name the loop of a run that never ends.
constexpr size_t RECENT_LINES_KEPT = 4096;

// What the last match that tested an answer found: a keyword (right), none (wrong), or no
// match tested it.
enum class answer_grade : unsigned char { none, right, wrong };

// Where the learner typed an answer.
struct answer_mark {
  size_t output_offset = 0;  // the output printed before it was read
  size_t answer = 0;         // index into the scenario's answers
  line_no line = 0;          // the A: line that read it
  answer_grade grade = answer_grade::none;
  // The question, when the run was asked to find it: of the lines that typed a text since the
  // answer before, the last whose text holds a question mark, else the last (0: none typed).
  line_no question_line = 0;
  std::string question_shown;          // what that line printed, without its line feed
  std::vector<line_no> routine_calls;  // the U: lines of the routines open, the outermost first
};

// How often each line ran and how its condition went, summed over runs.
struct line_counts {
  std::vector<uint64_t> runs;  // runs[N] for line N (index 0 unused)
  std::vector<uint64_t> held;
  std::vector<uint64_t> failed;
  void grow_to(line_no line);
};

struct run_outcome {
  std::string output;  // what the lesson printed (up to where it waited, when it did)
  int status = 0;      // the exit status pilot would end with
  std::vector<answer_mark> marks;
  size_t answers_read = 0;
  // The run did not end by itself: the tester stopped it.
  bool waited = false;                // the lesson asked for an answer the scenario does not give
  line_no waited_line = 0;            // the A: line that asked
  bool budget_spent = false;          // it ran max_lines lines without ending
  bool output_overflowed = false;     // it printed more than MAX_CAPTURED_BYTES
  std::vector<line_no> recent_lines;  // when the budget was spent: the lines run last
  std::string read_error;             // the lesson file could not be read to its end: why
  bool cut_short() const { return waited || budget_spent || output_overflowed; }
};

// Runs `s` on the lesson file at `lesson_path`. Adds the lines run to `counts` when not null;
// `at_end`, when set, is shown the run once it has ended. False when the file cannot be
// opened; `outcome.read_error` then says why.
bool run_scenario(const scenario& s, const std::string& lesson_path, int64_t max_lines,
                  line_counts* counts, run_outcome& outcome,
                  const std::function<void(run_state&)>& at_end = {});

// Runs `s` on the lesson's bytes in `program`, as run_scenario runs a file. `at_end`, when
// set, is shown the run once it has ended: the variables it made. With `typing` (the lesson's
// lines that type, lesson_file::typing), each answer's mark names its question.
void run_scenario_on(const scenario& s, byte_source& program, int64_t max_lines,
                     line_counts* counts, run_outcome& outcome,
                     const std::function<void(run_state&)>& at_end = {},
                     const std::vector<typing_kind>* typing = nullptr);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SCENARIO_RUN_H
