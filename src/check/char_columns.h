// src/check/char_columns.h: columns counted in characters, as editors count them, beside the
// byte columns the checker works in.
//
// A character is a UTF-8 sequence, or any other byte alone, and a tab is one character: the
// line "T:é $5" has `$5` at byte 6 and at character 5. Findings keep both (src/check/finding.h):
// tools that convert positions themselves take the bytes, and what is printed shows the
// characters.
#ifndef PILOT_CHECK_CHAR_COLUMNS_H
#define PILOT_CHECK_CHAR_COLUMNS_H

#include <cstddef>

#include "base/line_splitter.h"

namespace pilot::check {

// How many characters `count` bytes from `p` hold: every byte that does not continue a UTF-8
// sequence begins one.
inline int count_chars(const char* p, size_t count) {
  int chars = 0;
  for (size_t i = 0; i < count; i++) {
    if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) chars++;
  }
  return chars;
}

// The character column of each of pilot's lines, as they come in order: a piece of a long line
// goes on from the characters of the pieces before it.
class char_columns {
 public:
  // Takes the next line; returns the character column of its first byte.
  int take(const source_line& line) {
    line_ = &line;
    start_ = line.column == 1 ? 1 : next_start_;
    // Counted only where a piece of the same physical line follows: most lines need none.
    if (line.cut) next_start_ = behind();
    return start_;
  }

  // The character column of a byte column of the physical line of the line taken last (a
  // column at or behind its first byte).
  int of(int byte_column) const {
    int index = byte_column - line_->column;
    if (index <= 0) return start_ + index;
    int content = content_bytes(*line_);
    if (index <= content) return start_ + count_chars(line_->text, static_cast<size_t>(index));
    return start_ + count_chars(line_->text, static_cast<size_t>(content)) + (index - content);
  }

  int start() const { return start_; }
  // Where the character after the line taken last stands, on its physical line.
  int next_start() const { return behind(); }

 private:
  // The bytes the line took from its physical line, its line end not counted.
  static int content_bytes(const source_line& line) {
    return line.taken - (line.line_feed ? 1 : 0);
  }

  int behind() const {
    return start_ + count_chars(line_->text, static_cast<size_t>(content_bytes(*line_)));
  }

  const source_line* line_ = nullptr;
  int start_ = 1;
  int next_start_ = 1;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_CHAR_COLUMNS_H
