// Places converted between an editor's count (UTF-16 code units or UTF-8 bytes, lines ended
// by "\n", "\r\n" or "\r") and the checker's (lines ended by "\n", byte columns).
#include "assist/positions.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot::assist {
namespace {

TEST(Positions, CharactersCountedInEitherEncoding) {
  // "é" is two bytes and one code unit, "€" three bytes and one unit, "😀" four bytes and
  // two units (a surrogate pair).
  const std::string text = "T:é€😀x\nJ: *A\n";
  line_index lines;
  lines.build(text);
  struct place_case {
    size_t offset;  // the byte before which the place stands
    int64_t utf16, utf8;
  };
  const place_case cases[] = {{0, 0, 0}, {2, 2, 2}, {4, 3, 4}, {7, 4, 7}, {11, 6, 11}, {12, 7, 12}};
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(c.utf16, lines.position_of(text, c.offset, position_encoding::utf16).character);
    EXPECT_EQ(c.utf8, lines.position_of(text, c.offset, position_encoding::utf8).character);
    EXPECT_EQ(c.offset, lines.offset_of(text, {0, c.utf16}, position_encoding::utf16));
    EXPECT_EQ(c.offset, lines.offset_of(text, {0, c.utf8}, position_encoding::utf8));
  }
  // Inside a character: before it. Past the line's end: its end. Past the last line: the end.
  EXPECT_EQ(7u, lines.offset_of(text, {0, 5}, position_encoding::utf16));  // inside the pair
  EXPECT_EQ(2u, lines.offset_of(text, {0, 3}, position_encoding::utf8));   // inside the é
  EXPECT_EQ(2u, lines.position_of(text, 3, position_encoding::utf8).character);
  EXPECT_EQ(12u, lines.offset_of(text, {0, 99}, position_encoding::utf16));
  EXPECT_EQ(text.size(), lines.offset_of(text, {9, 0}, position_encoding::utf16));
  EXPECT_EQ(16u, lines.offset_of(text, {1, 3}, position_encoding::utf16));
  // A checker's column in bytes, or in characters should the checker count those.
  EXPECT_EQ(4u, lines.offset_of_place(text, 1, 5));  // byte 5 is where "€" begins
  EXPECT_EQ(4u, lines.offset_of_place(text, 1, 4, column_unit::characters));  // "€"
  EXPECT_EQ(12u, lines.offset_of_place(text, 1, 99, column_unit::characters));
  text_position second = lines.position_of(text, 16, position_encoding::utf16);
  EXPECT_EQ(1, second.line);
  EXPECT_EQ(3, second.character);
}

TEST(Positions, LineEndsOfTheProtocolAndOfPilot) {
  // A lone carriage return ends a line for an editor, not for pilot.
  const std::string text = "T:a\r\nT:b\rT:c\nT:d";
  line_index lines;
  lines.build(text);
  EXPECT_EQ(4u, lines.line_count());
  EXPECT_EQ(3u, lines.feed_line_count());
  EXPECT_EQ(3u, lines.line_end(text, 0));  // before "\r\n"
  EXPECT_EQ(8u, lines.line_end(text, 1));
  EXPECT_EQ(16u, lines.line_end(text, 3));
  // The checker's line 2, column 5 is "T:c": the editor's line 2.
  size_t offset = lines.offset_of_place(text, 2, 5);
  EXPECT_EQ(9u, offset);
  text_position p = lines.position_of(text, offset, position_encoding::utf16);
  EXPECT_EQ(2, p.line);
  EXPECT_EQ(0, p.character);
  line_no line = 0;
  int column = 0;
  lines.place_of(offset, line, column);
  EXPECT_EQ(2, line);
  EXPECT_EQ(5, column);
  // A checker's column past its line's end stays on the line.
  EXPECT_EQ(12u, lines.offset_of_place(text, 2, 40));
  EXPECT_EQ(text.size(), lines.offset_of_place(text, 9, 1));
}

TEST(Positions, ByteOrderMarkLeftOutOfTheCheckersFirstLine) {
  const std::string text = "\xEF\xBB\xBFT:x\nT:y\n";
  line_index lines;
  lines.build(text);
  EXPECT_EQ(3u, lines.mark_bytes());
  EXPECT_EQ(5u, lines.offset_of_place(text, 1, 3));  // "x"
  EXPECT_EQ(9u, lines.offset_of_place(text, 2, 3));  // "y"
  line_no line = 0;
  int column = 0;
  lines.place_of(5, line, column);
  EXPECT_EQ(3, column);
  // An editor counts the mark as a character of its own (U+FEFF).
  EXPECT_EQ(3, lines.position_of(text, 5, position_encoding::utf16).character);
}

}  // namespace
}  // namespace pilot::assist
