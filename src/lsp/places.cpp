// src/lsp/places.cpp: places converted through positions.h, the one place that converts.
#include "lsp/places.h"

#include <algorithm>

namespace pilot::lsp {

namespace {

// An end in front of the start gives an empty range at the start, never a reversed one.
json offsets_range(const document& doc, size_t start, size_t end, position_encoding encoding) {
  return range_json(doc.lines.position_of(doc.text, start, encoding),
                    doc.lines.position_of(doc.text, std::max(start, end), encoding));
}

}  // namespace

size_t finding_offset(const document& doc, line_no line, int column) {
  return doc.lines.offset_of_place(doc.text, line, column, FINDING_COLUMNS);
}

// `end_column` is exclusive: columns 3 and 6 cover the bytes in columns 3, 4 and 5. Both places
// are kept within the line, so the range cannot spill into the next one.
json place_range(const document& doc, line_no line, int column, int end_column,
                 position_encoding encoding) {
  return offsets_range(doc, finding_offset(doc, line, column),
                       finding_offset(doc, line, end_column), encoding);
}

json mention_range(const document& doc, const check::mention& m, position_encoding encoding) {
  // Mentions come from the lesson reader, whose columns count bytes.
  size_t start = doc.lines.offset_of_place(doc.text, m.line, m.column);
  return offsets_range(doc, start, doc.lines.offset_of_place(doc.text, m.line, m.column + m.length),
                       encoding);
}

json location_json(const document& doc, json range) {
  return json{{"uri", doc.uri}, {"range", std::move(range)}};
}

void place_of_position(const document& doc, text_position position, position_encoding encoding,
                       line_no& line, int& column) {
  doc.lines.place_of(doc.lines.offset_of(doc.text, position, encoding), line, column);
}

// The pointer leads into doc.mentions and is good only as long as that list stays unchanged.
const check::mention* mention_at(const document& doc, text_position position,
                                 position_encoding encoding) {
  line_no line = 0;
  int column = 0;
  place_of_position(doc, position, encoding, line, column);
  const check::mention* behind = nullptr;
  for (const check::mention& m : doc.mentions) {
    if (m.line != line) continue;
    // A mention at column 3 with length 4 holds columns 3 to 6, and column 7 is right behind it.
    // The search goes on after a match behind, so a mention that begins at column 7 wins over the
    // one that ends there.
    if (column >= m.column && column < m.column + m.length) return &m;
    if (column == m.column + m.length) behind = &m;
  }
  return behind;
}

// The kinds must agree as well as the names, so a label and a variable with equal names stay
// apart.
bool same_target(const check::mention& a, const check::mention& b) {
  return check::is_label_mention(a.kind) == check::is_label_mention(b.kind) && a.name == b.name;
}

std::string written_name(const check::mention& m) {
  // Takes the last `length` characters: a name of two blanks and "*A" with length 2 gives "*A".
  // The length must not exceed the name's size, or the subtraction wraps and substr throws.
  return m.name.substr(m.name.size() - static_cast<size_t>(m.length));
}

}  // namespace pilot::lsp
