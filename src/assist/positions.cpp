// src/assist/positions.cpp: lines, code units and bytes.
#include "assist/positions.h"

#include <algorithm>

#include "sys/utf8.h"

namespace pilot::assist {

namespace {

// The bytes of the character at `at` (base/utf8.h: a byte that begins none counts as one
// character, as an editor shows it as one), and its UTF-16 code units.
size_t char_bytes(std::string_view text, size_t at, int& units) {
  size_t length = utf8_char_bytes(text, at);
  // A four-byte character lies beyond U+FFFF, so UTF-16 writes it as a surrogate pair. "😀" gives
  // length 4 and units 2, "€" gives 3 and 1.
  units = length == 4 ? 2 : 1;
  return length;
}

}  // namespace

const char* encoding_name(position_encoding encoding) {
  return encoding == position_encoding::utf8 ? "utf-8" : "utf-16";
}

// Both tables begin with 0 and grow in ascending order, so they are never empty and the binary
// searches below hold. A text that ends in a line break gets a last, empty line. The offsets fit
// only the text given here, so the methods that take a text need that same one.
void line_index::build(std::string_view text) {
  starts_.assign(1, 0);
  feeds_.assign(1, 0);
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\n') {
      starts_.push_back(i + 1);
      feeds_.push_back(i + 1);
    } else if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      starts_.push_back(i + 1);
    }
  }
  mark_ = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

size_t line_index::line_end(std::string_view text, size_t line) const {
  size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text.size();
  if (end > starts_[line] && end <= text.size() && line + 1 < starts_.size()) {
    end--;  // the "\n" or the lone "\r"
    if (text[end] == '\n' && end > starts_[line] && text[end - 1] == '\r') end--;
  }
  return end;
}

bool line_index::feed_line(line_no line, size_t& start) const {
  if (line < 1 || static_cast<size_t>(line) > feeds_.size()) return false;
  start = feeds_[static_cast<size_t>(line - 1)];
  return true;
}

size_t line_index::offset_of(std::string_view text, text_position position,
                             position_encoding encoding) const {
  if (position.line < 0) return 0;
  if (static_cast<size_t>(position.line) >= starts_.size()) return text.size();
  size_t line = static_cast<size_t>(position.line);
  size_t at = starts_[line];
  size_t end = line_end(text, line);
  int64_t left = position.character;
  while (at < end && left > 0) {
    int units = 1;
    size_t length = char_bytes(text, at, units);
    int64_t taken = encoding == position_encoding::utf8 ? static_cast<int64_t>(length) : units;
    if (taken > left) break;  // never inside a character
    left -= taken;
    at += length;
  }
  return std::min(at, end);
}

text_position line_index::position_of(std::string_view text, size_t offset,
                                      position_encoding encoding) const {
  offset = std::min(offset, text.size());
  // The first start beyond the offset belongs to the next line, so one back is the line wanted.
  // With starts 0, 5, 9, 13 and offset 9, the search gives index 3 and the line is 2. The leading
  // 0 keeps the subtraction from going below zero.
  size_t line = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin()) -
                1;
  text_position position;
  position.line = static_cast<int64_t>(line);
  for (size_t at = starts_[line]; at < offset;) {
    int units = 1;
    size_t length = char_bytes(text, at, units);
    if (at + length > offset) break;
    position.character +=
        encoding == position_encoding::utf8 ? static_cast<int64_t>(length) : units;
    at += length;
  }
  return position;
}

size_t line_index::offset_of_place(std::string_view text, line_no line, int column,
                                   column_unit unit) const {
  size_t start = 0;
  if (!feed_line(line, start)) return text.size();
  if (line == 1) start += mark_;
  // One back from the next line's start is the "\n" itself, so a column too large stops there,
  // still on its line.
  size_t end = static_cast<size_t>(line) < feeds_.size() ? feeds_[static_cast<size_t>(line)] - 1
                                                         : text.size();
  end = std::max(end, start);
  size_t at = start;
  for (int left = std::max(column, 1) - 1; left > 0 && at < end; left--) {
    int units = 1;
    at += unit == column_unit::bytes ? 1 : char_bytes(text, at, units);
  }
  return std::min(at, end);
}

// Works from the table alone, without the text, so the column is a plain byte difference. With a
// mark of 3 bytes, offset 5 is column 3, and an offset inside the mark is column 1.
void line_index::place_of(size_t offset, line_no& line, int& column) const {
  size_t index =
      static_cast<size_t>(std::upper_bound(feeds_.begin(), feeds_.end(), offset) - feeds_.begin()) -
      1;
  line = static_cast<line_no>(index + 1);
  size_t start = feeds_[index] + (index == 0 ? mark_ : 0);
  column = static_cast<int>(offset >= start ? offset - start : 0) + 1;
}

}  // namespace pilot::assist
