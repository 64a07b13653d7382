// src/check/loop_values.h: the numbers a loop of one block builds up when no answer decides
// them, worked out round by round as pilot would: `*NEXT`, `C: #GRAINS = #GRAINS * 2`,
// `J(#SQUARE <= 16): *NEXT` doubles #GRAINS sixteen times, and passes 32767 on the way.
//
// As the second reading goes, the "#" variables that straight lines have set to numbers are
// known; a block that begins with a label is recorded (its C: lines, with no conditioner, of
// variables known or computed in it) and, when it ends with a J: back to its own label, run
// from the values it was entered with, until the condition no longer holds.
#ifndef PILOT_CHECK_LOOP_VALUES_H
#define PILOT_CHECK_LOOP_VALUES_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/statement.h"
#include "check/expression_walk.h"
#include "check/lesson_facts.h"
#include "check/line_report.h"

namespace pilot::check {

// A loop's C: lines kept at most, and its rounds worked out at most.
constexpr size_t MAX_LOOP_COMPUTES = 64;
constexpr int MAX_LOOP_ROUNDS = 10000;
// Rounds worked out over the whole lesson, beyond which loops are no longer followed.
constexpr long MAX_LOOP_STEPS_IN_ALL = 4000000;

class loop_values {
 public:
  // A block begins on the line `report` reads: `labelled` when a label line begins it, and
  // `runs_on` when the block above may run on into it (it ends with no J:, U: or E:, or with
  // one that has a condition).
  void begin_block(bool labelled, bool runs_on, const std::string* label);

  // What an instruction of the block does to the values; a J: back to the block's label works
  // the loop out, and reports a value that passes the 16 bits at that J:.
  void take(line_report& report, const line_map& lines, const statement& st);

 private:
  struct compute {
    std::string target;
    expression_walk walk;
    std::string text;  // the expression as the line writes it
    line_no line = 0;  // pilot's number of the line
    int column = 1;    // of the expression's first token
  };
  void forget(const std::string& name) { known_.erase(name); }
  void take_compute(line_report& report, const statement& st);
  void work_out(line_report& report, const line_map& lines, const statement& st);

  std::unordered_map<std::string, int16_t> known_;  // the variables straight lines have set
  // The loop being recorded: the values it was entered with, and its C: lines.
  bool recording_ = false;
  const std::string* label_ = nullptr;
  std::unordered_map<std::string, int16_t> entry_;
  std::vector<compute> computes_;
  long steps_left_ = MAX_LOOP_STEPS_IN_ALL;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LOOP_VALUES_H
