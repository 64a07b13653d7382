// src/assist/places.h: the places of a lesson that answers point at: the checker's, the
// mentions', and the editor's cursor, each as the editor counts them (through positions.h).
#ifndef PILOT_ASSIST_PLACES_H
#define PILOT_ASSIST_PLACES_H

#include <cstddef>
#include <string>

#include "assist/lesson.h"
#include "assist/positions.h"
#include "check/mentions.h"

namespace pilot::assist {

// What the columns of a finding, its notes and its fix count (src/check/finding.h): bytes.
// The one place to change when the checker counts characters instead.
constexpr column_unit FINDING_COLUMNS = column_unit::bytes;

// A place of a finding, its note or its fix, as an offset in the lesson.
size_t finding_offset(const lesson& l, line_no line, int column);
// The range of one line as a finding gives it: a line, a column and the column behind.
text_range place_range(const lesson& l, line_no line, int column, int end_column,
                       position_encoding encoding);
// The range between two offsets.
text_range offsets_range(const lesson& l, size_t start, size_t end, position_encoding encoding);
text_range mention_range(const lesson& l, const check::mention& m, position_encoding encoding);

// The checker's place of an editor's position.
void place_of_position(const lesson& l, text_position position, position_encoding encoding,
                       line_no& line, int& column);

// The mention the cursor stands on, or right behind; null when there is none.
const check::mention* mention_at(const lesson& l, text_position position,
                                 position_encoding encoding);

// Whether two mentions name the same label, or the same variable.
bool same_target(const check::mention& a, const check::mention& b);

// A mention's name as it is written at its place: a label's without the blanks in front.
std::string written_name(const check::mention& m);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_PLACES_H
