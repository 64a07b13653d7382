// src/lsp/places.h: the places of a document that handlers point at: the checker's, the
// mentions', and the client's cursor, each as the client counts them.
#ifndef PILOT_LSP_PLACES_H
#define PILOT_LSP_PLACES_H

#include <string>

#include "check/mentions.h"
#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// What the columns of a finding, its notes and its fix count (src/check/finding.h): bytes.
// The one place to change when the checker counts characters instead.
constexpr column_unit FINDING_COLUMNS = column_unit::bytes;

// A place of a finding, its note or its fix, as an offset in the document.
size_t finding_offset(const document& doc, line_no line, int column);
// A range of one line as a finding gives it: a line, a column and the column behind.
json place_range(const document& doc, line_no line, int column, int end_column,
                 position_encoding encoding);
json mention_range(const document& doc, const check::mention& m, position_encoding encoding);
json location_json(const document& doc, json range);

// The checker's place of a client's position.
void place_of_position(const document& doc, text_position position, position_encoding encoding,
                       line_no& line, int& column);

// The mention the cursor stands on, or right behind; null when there is none. The document
// must have been surveyed.
const check::mention* mention_at(const document& doc, text_position position,
                                 position_encoding encoding);

// Whether two mentions name the same label, or the same variable.
bool same_target(const check::mention& a, const check::mention& b);

// A mention's name as it is written at its place: a label's without the blanks in front.
std::string written_name(const check::mention& m);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_PLACES_H
