// src/assist/line_at.h: the line of the lesson at an editor's position, as pilot reads it (base's
// line splitter), and the cursor's place in it.
#ifndef PILOT_ASSIST_LINE_AT_H
#define PILOT_ASSIST_LINE_AT_H

#include "assist/lesson.h"
#include "base/line_splitter.h"

namespace pilot::assist {

struct line_at {
  source_line line;  // the piece of the editor's line that holds the cursor
  int index = 0;     // the cursor's place in line.text: the character it stands before
  bool found = false;
};

line_at read_line_at(const lesson& l, text_position position, position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_LINE_AT_H
