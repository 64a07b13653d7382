// src/state/run_state.h: all state of one run of a program, in one object its caller owns.
//
// A fresh run_state is a fresh run: the caller wires in the output and the answers, attaches
// a program source to `program`, and hands it to run_program (src/run/driver.h). Nothing of a
// run lives anywhere else, so runs may follow one another or exist side by side.
#ifndef PILOT_STATE_RUN_STATE_H
#define PILOT_STATE_RUN_STATE_H

#include <cstdint>
#include <string>

#include "base/limits.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "io/program_reader.h"
#include "state/labels.h"
#include "state/symbols.h"

namespace pilot {

// Told what a run does, for tools that watch it (the lesson tester's coverage). Lines that
// a search or a return passes over are read, not run, and are not told.
class run_observer {
 public:
  virtual ~run_observer() = default;
  // The line `line` is about to run (it was read and echoed). An observer that stops the run
  // here (run.stop) keeps the line from running.
  virtual void line_run(line_no line) = 0;
  // The conditioner ("Y", "N" or a relation) of the instruction on `line` was evaluated: it
  // held or it did not.
  virtual void condition_tested(line_no line, bool held) = 0;
  // The match on `line` is done: one of its keywords was found in the answer, or none was.
  virtual void match_done(line_no /*line*/, bool /*matched*/) {}
  // A report was printed: error `code` with its `argument` (null for none), of `line` (the
  // line an ordinary report names, or for a fatal one the current line), fatal or not.
  virtual void reported(int /*code*/, const char* /*argument*/, line_no /*line*/, bool /*fatal*/) {}
  // The A: on `line` is about to read an answer into the variable `target` ("" for none).
  virtual void answer_awaited(line_no /*line*/, const char* /*target*/) {}
};

// How far a run has come.
enum class run_stop {
  running,  // lines are still run
  ended,    // the end of the program, E: outside any routine, or the line budget
  failed,   // a fatal report was made
  waiting,  // an A: had no answer yet from answers that do not wait (a scripted learner with
            // no more): the run stops where it asks
};

struct run_state {
  run_state(output& out_to, answer_source& answers_from) : out(out_to), answers(answers_from) {}
  run_state(const run_state&) = delete;
  run_state& operator=(const run_state&) = delete;

  output& out;             // everything the run prints
  answer_source& answers;  // what the learner types
  program_reader program;  // the program, with the current line number

  bool trace = false;                // echo every line, show searches, dump the tables at the end
  int64_t line_budget = 0;           // lines that may still run before the run ends; 0: no limit
  bool budget_spent = false;         // the run ended because its line budget ran out
  run_observer* observer = nullptr;  // told of every line run, when set
  // False: no line is kept for running again (run/line_cache.h); every line is read and cut
  // anew. The plain path that the line cache is tested against.
  bool keep_lines = true;

  int cond_flag = 0;    // value of the last condition an instruction evaluated
  int match_flag = 1;   // result of the last keyword a match tried
  int expr_errors = 0;  // expression errors counted on the current line; cleared per line
  char answer[MAX_TEXT_CHARS + 1] = {};  // the last line an accept read

  line_mark routine_stack[MAX_ROUTINE_DEPTH] = {};  // the U: lines of the open routines
  int routine_depth = 0;                            // routines entered, not ended

  symbol_table symbols;
  label_table labels;

  // Room for expanding a text, kept between lines so typing needs no allocation per line.
  std::string expansion;

  run_stop stop = run_stop::running;
  int fatal_code = -1;  // the error number of the fatal report, when one was made

  bool stopped() const { return stop != run_stop::running; }
};

}  // namespace pilot

#endif  // PILOT_STATE_RUN_STATE_H
