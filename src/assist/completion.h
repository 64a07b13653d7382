// src/assist/completion.h: what may come next where the cursor is: a label after "J: " or
// "U: ", a variable after "$" or "#", an instruction letter at the start of a line.
#ifndef PILOT_ASSIST_COMPLETION_H
#define PILOT_ASSIST_COMPLETION_H

#include <string>
#include <vector>

#include "assist/lesson.h"

namespace pilot::assist {

enum class completion_kind { letter, label, routine, variable };

struct completion_item {
  std::string label;  // what the list shows: "T:", "*QUESTION1", "$NAME"
  completion_kind kind = completion_kind::letter;
  std::string detail;  // "label, line 5", the guide's line about a letter
  // The text the editor compares with what is typed, and the edit that completes it: from
  // where the typed part begins to the cursor. Where the blank behind a jump's colon is
  // already there, the edit begins behind it, so an editor that inserts at the cursor writes
  // no second blank.
  std::string filter_text;
  text_edit edit;
};

// The items that fit at the cursor; none where nothing fits.
std::vector<completion_item> complete_at(const lesson& l, text_position position,
                                         position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_COMPLETION_H
