// src/assist/places.cpp: places converted through positions.h, the one place that converts.
#include "assist/places.h"

#include <algorithm>

namespace pilot::assist {

// An end before the start gives an empty range at start, never a reversed one.
text_range offsets_range(const lesson& l, size_t start, size_t end, position_encoding encoding) {
  return text_range{l.lines().position_of(l.text(), start, encoding),
                    l.lines().position_of(l.text(), std::max(start, end), encoding)};
}

size_t finding_offset(const lesson& l, line_no line, int column) {
  return l.lines().offset_of_place(l.text(), line, column, FINDING_COLUMNS);
}

text_range place_range(const lesson& l, line_no line, int column, int end_column,
                       position_encoding encoding) {
  return offsets_range(l, finding_offset(l, line, column), finding_offset(l, line, end_column),
                       encoding);
}

text_range mention_range(const lesson& l, const check::mention& m, position_encoding encoding) {
  // Mentions come from the lesson reader, whose columns count bytes.
  size_t start = l.lines().offset_of_place(l.text(), m.line, m.column);
  return offsets_range(l, start, l.lines().offset_of_place(l.text(), m.line, m.column + m.length),
                       encoding);
}

// Goes through the byte offset: the editor's position becomes an offset, and the offset a line and
// column of the checker's kind.
void place_of_position(const lesson& l, text_position position, position_encoding encoding,
                       line_no& line, int& column) {
  l.lines().place_of(l.lines().offset_of(l.text(), position, encoding), line, column);
}

// A mention the cursor stands on wins over one that ends there, so the search goes on after
// finding the latter. For a name at column 3 of length 2, columns 3 and 4 are on it and 5 is right
// behind.
const check::mention* mention_at(const lesson& l, text_position position,
                                 position_encoding encoding) {
  line_no line = 0;
  int column = 0;
  place_of_position(l, position, encoding, line, column);
  const check::mention* behind = nullptr;
  for (const check::mention& m : l.mentions()) {
    if (m.line != line) continue;
    if (column >= m.column && column < m.column + m.length) return &m;
    if (column == m.column + m.length) behind = &m;
  }
  return behind;
}

// The kinds need not be equal, only both of labels or both of variables: a jump and a label line
// can match, a label and a variable of equal name cannot.
bool same_target(const check::mention& a, const check::mention& b) {
  return check::is_label_mention(a.kind) == check::is_label_mention(b.kind) && a.name == b.name;
}

// Takes the last m.length characters of the name: with 6 in the name and a length of 4, the first
// 2 are dropped. The length must not exceed the name's size, or the subtraction wraps and substr
// throws.
std::string written_name(const check::mention& m) {
  return m.name.substr(m.name.size() - static_cast<size_t>(m.length));
}

}  // namespace pilot::assist
