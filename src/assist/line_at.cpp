// src/assist/line_at.cpp: one line read from its offset by the lesson reader.
#include "assist/line_at.h"

#include "assist/places.h"
#include "base/byte_source.h"

namespace pilot::assist {

line_at read_line_at(const lesson& l, text_position position, position_encoding encoding) {
  line_at at;
  line_no line = 0;
  int column = 0;
  place_of_position(l, position, encoding, line, column);
  size_t start = l.lines().offset_of_place(l.text(), line, 1);
  memory_source source(l.text());
  line_splitter reader(source, start, line, 1);
  // A line longer than pilot reads at once comes in pieces: the cursor's is the one to read.
  while (reader.next(at.line)) {
    if (at.line.physical != line) break;
    int index = column - at.line.column;
    if (index <= at.line.length || !at.line.cut) {
      at.index = index;
      at.found = index >= 0;
      return at;
    }
  }
  at.found = false;
  return at;
}

}  // namespace pilot::assist
