// src/check/char_columns.h: columns counted in characters, as editors count them, beside the
// byte columns the checker works in.
//
// A character is a valid UTF-8 sequence, or what an editor shows as one replacement
// character where none begins (base/utf8.h), and a tab is one character: the line "T:é $5" has `$5`
// at byte 6 and at character 5, the line "T:\x80\x80 $5" at byte 6 and at character 6. Findings
// keep both (src/check/finding.h): tools that convert positions themselves take the bytes, and what
// is printed shows the characters.
#ifndef PILOT_CHECK_CHAR_COLUMNS_H
#define PILOT_CHECK_CHAR_COLUMNS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "base/line_splitter.h"
#include "sys/utf8.h"

namespace pilot::check {

// The character column of each of pilot's lines, as they come in order: a piece of a long line
// goes on from the characters of the pieces before it. A character that the 255-byte cut
// splits between two pieces is counted with the first, where it begins: the second's first
// bytes go on with it.
class char_columns {
 public:
  // Takes the next line; returns the character column of its first byte.
  int take(const source_line& line) {
    line_ = &line;
    bool goes_on = line.column != 1;
    start_ = goes_on ? next_start_ : 1;
    carried_ = 0;
    joined_.clear();
    if (goes_on && !tail_.empty()) {  // the bytes of a character the cut split
      carried_ = tail_.size();
      joined_ = tail_ + std::string(line.text, static_cast<size_t>(content_bytes(line)));
    }
    tail_.clear();
    // Counted only where a piece of the same physical line follows: most lines need none.
    if (line.cut) {
      next_start_ = start_ + chars_before(static_cast<size_t>(content_bytes(line)));
      std::string_view text = view();
      size_t last = carried_;  // where the last character begins
      for (size_t at = carried_; at < text.size(); at += utf8_char_bytes(text, at)) last = at;
      if (utf8_bytes_missing(text, last) > 0) tail_ = std::string(text.substr(last));
    }
    return start_;
  }

  // The character column of a byte column of the physical line of the line taken last (a
  // column at or behind its first byte).
  int of(int byte_column) const {
    int index = byte_column - line_->column;
    if (index <= 0) return start_ + index;
    int content = content_bytes(*line_);
    if (index <= content) return start_ + chars_before(static_cast<size_t>(index));
    return start_ + chars_before(static_cast<size_t>(content)) + (index - content);
  }

  int start() const { return start_; }
  // Where the character after the line taken last stands, on its physical line.
  int next_start() const {
    return start_ + chars_before(static_cast<size_t>(content_bytes(*line_)));
  }

 private:
  // The bytes a line took from its physical line, its line end not counted.
  static int content_bytes(const source_line& line) {
    return line.taken - (line.line_feed ? 1 : 0);
  }
  // The line's bytes, behind those carried from the piece before.
  std::string_view view() const {
    if (carried_ > 0) return joined_;
    return std::string_view(line_->text, static_cast<size_t>(content_bytes(*line_)));
  }
  // The characters that begin before the line's byte `index`, from its first byte on: bytes
  // carried from the piece before only tell whether the first bytes go on with a character.
  int chars_before(size_t index) const {
    std::string_view text = view();
    return static_cast<int>(count_utf8_chars(text, carried_ + index) -
                            count_utf8_chars(text, carried_));
  }

  const source_line* line_ = nullptr;
  int start_ = 1;
  int next_start_ = 1;
  std::string tail_;    // the bytes at the end of a cut line that begin a character
  size_t carried_ = 0;  // how many of them begin the line taken last, in joined_
  std::string joined_;  // those bytes and the line's, when there are some
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_CHAR_COLUMNS_H
