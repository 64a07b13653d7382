// src/assist/test_places.h: for the tests of this part: an editor's position named by the
// text it stands in, so that a table of cases reads as the lesson does.
#ifndef PILOT_ASSIST_TEST_PLACES_H
#define PILOT_ASSIST_TEST_PLACES_H

#include <string>
#include <string_view>

#include "assist/lesson.h"
#include "assist/places.h"

namespace pilot::assist {

// The position `into` bytes into the first `word` on the editor's line `line` (from 0).
inline text_position position_in(const lesson& l, int64_t line, std::string_view word,
                                 size_t into = 0,
                                 position_encoding encoding = position_encoding::utf16) {
  size_t start = l.lines().line_start(static_cast<size_t>(line));
  size_t at = l.text().find(word, start);
  return l.lines().position_of(l.text(), at + into, encoding);
}

// A range as "line:from-to" (one line) or "line:from-line:to", for comparing in tables.
inline std::string shown(const text_range& r) {
  std::string out = std::to_string(r.start.line) + ":" + std::to_string(r.start.character) + "-";
  if (r.end.line != r.start.line) out += std::to_string(r.end.line) + ":";
  return out + std::to_string(r.end.character);
}

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_TEST_PLACES_H
