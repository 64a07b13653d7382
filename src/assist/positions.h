// src/assist/positions.h: the one place where places in a lesson change their form: a byte
// offset in the lesson's text, a position as an editor counts it (a line, and code units of
// UTF-16 or bytes of UTF-8 within the line, as the language server's client negotiates, or as
// the playground's editor counts them: UTF-16), and a place as the checker gives it (an
// editor's line and a byte column, src/check/finding.h).
//
// Each conversion reads the line's own text, so a line with accented letters or any other
// text beyond ASCII is counted right in both encodings. Editors end a line at "\n", "\r\n" or
// a lone "\r"; pilot and its checker end one only at "\n". Both are kept, so a place goes from
// one to the other through its byte offset.
#ifndef PILOT_ASSIST_POSITIONS_H
#define PILOT_ASSIST_POSITIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace pilot::assist {

enum class position_encoding { utf16, utf8 };

// "utf-16" or "utf-8", as the language server protocol names them.
const char* encoding_name(position_encoding encoding);

// What a place's column counts from its line's start: bytes (the lesson reader's columns), or
// characters of UTF-8 (a byte that begins none counts as one).
enum class column_unit { bytes, characters };

struct text_position {
  int64_t line = 0;       // from 0
  int64_t character = 0;  // code units from the line's start
  bool operator==(const text_position&) const = default;
};

// From `start` up to, not including, `end`.
struct text_range {
  text_position start, end;
  bool operator==(const text_range&) const = default;
};

// The text of `range` replaced by `new_text`.
struct text_edit {
  text_range range;
  std::string new_text;
  bool operator==(const text_edit&) const = default;
};

// Where the lines of a text begin, by both counts.
class line_index {
 public:
  void build(std::string_view text);
  // The editor's lines.
  size_t line_count() const { return starts_.size(); }
  size_t line_start(size_t line) const { return starts_[line]; }
  // The end of a line's text, before its line break.
  size_t line_end(std::string_view text, size_t line) const;
  // The checker's lines, from 1; false past the last.
  bool feed_line(line_no line, size_t& start) const;
  size_t feed_line_count() const { return feeds_.size(); }
  // Bytes of a byte-order mark at the start, which the checker's columns of line 1 leave out.
  size_t mark_bytes() const { return mark_; }

  // An editor's position as an offset; a line past the last is the end of the text, and a
  // character past its line's end is that end (as the language server protocol asks).
  size_t offset_of(std::string_view text, text_position position, position_encoding encoding) const;
  // An offset as an editor's position; inside a character it stands before that character.
  text_position position_of(std::string_view text, size_t offset, position_encoding encoding) const;
  // A checker's place (line and column from 1) as an offset, kept within its line.
  size_t offset_of_place(std::string_view text, line_no line, int column,
                         column_unit unit = column_unit::bytes) const;
  // An offset as a checker's place, its column in bytes.
  void place_of(size_t offset, line_no& line, int& column) const;

 private:
  std::vector<size_t> starts_;  // the editor's lines
  std::vector<size_t> feeds_;   // lines ended by "\n" alone
  size_t mark_ = 0;
};

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_POSITIONS_H
