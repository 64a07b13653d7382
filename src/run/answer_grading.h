// src/run/answer_grading.h: the one rule that grades a learner's answer, for every tool that
// tells a right answer from a wrong one (the learner page and its platform, a class's results):
// the last M: run after the answer is read and before the next A: asks. Most lessons test the
// right answer last, after the matches for wrong ones ("M: not") that let it through; an
// answer no M: tests is not graded.
#ifndef PILOT_RUN_ANSWER_GRADING_H
#define PILOT_RUN_ANSWER_GRADING_H

#include "base/limits.h"

namespace pilot {

class answer_grading {
 public:
  // An answer was read: the matches that follow grade it.
  void answer_read() {
    open_ = true;
    graded_ = false;
  }
  // A match ran on `line`: the last one while an answer is open grades it.
  void match_done(line_no line, bool matched) {
    if (!open_) return;
    graded_ = true;
    match_line_ = line;
    right_ = matched;
  }
  // The next A: asks, or the run is over: the answer is tested no more, even when that A:
  // then reads nothing new (the input has ended).
  void close() { open_ = false; }

  bool open() const { return open_; }
  bool graded() const { return graded_; }             // a match has tested the answer read last
  line_no match_line() const { return match_line_; }  // the match that graded it
  bool right() const { return right_; }               // whether that match found a keyword

 private:
  bool open_ = false;
  bool graded_ = false;
  line_no match_line_ = 0;
  bool right_ = false;
};

}  // namespace pilot

#endif  // PILOT_RUN_ANSWER_GRADING_H
