// src/assist/rename.h: a label or a variable renamed everywhere the lesson names it, or refused
// with the reason when the dialect cannot hold the new name.
#ifndef PILOT_ASSIST_RENAME_H
#define PILOT_ASSIST_RENAME_H

#include <string>
#include <vector>

#include "assist/lesson.h"

namespace pilot::assist {

struct rename_place {
  bool ok = false;
  std::string refusal;  // why not, when not: a sentence for the teacher
  text_range range;     // the name under the cursor
  std::string name;     // as written there: "*QUESTION1", "$NAME"
};

// The name the cursor stands on, to be renamed; refused where it names no label or variable.
rename_place prepare_rename(const lesson& l, text_position position, position_encoding encoding);

struct rename_edits {
  bool ok = false;
  std::string refusal;
  std::vector<text_edit> edits;  // every mention, in order
};

// Every mention given the new name. A label's new name may leave out its "*", and a
// variable's its sigil.
rename_edits rename_at(const lesson& l, text_position position, const std::string& new_name,
                       position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_RENAME_H
