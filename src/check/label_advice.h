// src/check/label_advice.h: what a jump to a label that no line has probably meant: the
// label written with a different case, a blank too many or too few, an indented label line,
// a label behind a Ctrl-Z, a spelling one or two letters off.
#ifndef PILOT_CHECK_LABEL_ADVICE_H
#define PILOT_CHECK_LABEL_ADVICE_H

#include <string>
#include <unordered_map>

#include "check/lesson_facts.h"

namespace pilot::check {

// Misspellings are looked for among at most this many labels, and at most this many times
// in all, so a lesson of many labels and many bad jumps is still checked in linear time.
constexpr long MAX_SPELLING_COMPARISONS = 200000;

struct label_candidate {
  bool found = false;
  std::string name;  // the label line's whole text
  line_no physical = 0;
  int column = 1;
  int char_column = 1;
  bool after_ctrl_z = false;
  bool spelling = false;    // only a spelling one or two letters off
  bool whole_line = false;  // the label line names it and goes on with an instruction
};

class label_advisor {
 public:
  explicit label_advisor(const lesson_facts& facts);

  // The label a jump to `name` most probably meant.
  label_candidate candidate(const std::string& name);

 private:
  void index();  // fills the maps by key, at the first question

  const lesson_facts& facts_;
  bool indexed_ = false;
  std::unordered_map<std::string, std::string> by_key_;         // loose key: the name
  std::unordered_map<std::string, std::string> after_ctrl_z_;   // loose key: the name
  std::unordered_map<std::string, std::string> by_first_word_;  // for label lines that go on
  std::unordered_map<std::string, label_candidate> asked_;      // the answers so far
  long comparisons_ = 0;
};

// Where an instruction (or a remark) begins behind the name on a label line, as in
// "*ASK T:Ready?"; -1 when the line holds none. Only a letter right before its colon, its Y
// or N, or its condition counts, so "*ASK Type the answer: now" holds none.
int instruction_after_label(const std::string& line);

// The key under which two names count as the same label written loosely: blanks around it
// and a leading "*" dropped, letters in lower case.
std::string loose_label_key(const std::string& name);

}  // namespace pilot::check

#endif  // PILOT_CHECK_LABEL_ADVICE_H
