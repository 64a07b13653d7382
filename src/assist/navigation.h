// src/assist/navigation.h: moving around a lesson: from a label's use to its label line, from
// a variable to the lines that create it, every use of either, the uses of the one under the
// cursor marked, and the labels as an outline.
#ifndef PILOT_ASSIST_NAVIGATION_H
#define PILOT_ASSIST_NAVIGATION_H

#include <string>
#include <vector>

#include "assist/lesson.h"

namespace pilot::assist {

// The label line a J: or U: reaches (the first of its name), or the C: and A: lines that
// create a variable; none where the cursor names nothing defined.
std::vector<text_range> find_definition(const lesson& l, text_position position,
                                        position_encoding encoding);

// Every mention of the label or variable under the cursor; with `with_declaration` false,
// without the label lines and the lines that create the variable.
std::vector<text_range> find_references(const lesson& l, text_position position,
                                        bool with_declaration, position_encoding encoding);

// Every mention of the label or variable under the cursor, and whether it gives the name a
// place or a value (a label line, a C: or A: that creates the variable) or reads it.
struct highlight {
  text_range range;
  bool defines = false;
};
std::vector<highlight> find_highlights(const lesson& l, text_position position,
                                       position_encoding encoding);

enum class symbol_kind { label, routine };

// A label line and the lines it heads, up to the next label line.
struct outline_entry {
  std::string name;    // as written: "*QUESTION1"
  std::string detail;  // "routine, 2 calls", "label, 3 jumps"
  symbol_kind kind = symbol_kind::label;
  text_range range;      // from the label line to the line before the next
  text_range selection;  // the name on the label line
  int calls = 0;         // U: lines that name it
  int jumps = 0;         // J: lines that name it
};
std::vector<outline_entry> outline(const lesson& l, position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_NAVIGATION_H
