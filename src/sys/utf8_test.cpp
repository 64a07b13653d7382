// UTF-8 characters counted one way: valid sequences whole, the start of one cut short as one
// character, every other byte alone.
#include "sys/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {
namespace {

TEST(Utf8, SequencesAndWhatIsShownInPlaceOfNone) {
  struct length_case {
    std::string text;
    size_t sequence;  // utf8_sequence_length at 0
    size_t bytes;     // utf8_char_bytes at 0
    size_t missing;   // utf8_bytes_missing at 0
  };
  const length_case cases[] = {
      {"a", 1, 1, 0},
      {"\xc3\xa9", 2, 2, 0},          // é
      {"\xe2\x82\xac", 3, 3, 0},      // €
      {"\xf0\x9f\x98\x80", 4, 4, 0},  // an emoji
      {"\xf4\x8f\xbf\xbf", 4, 4, 0},  // U+10FFFF
      {"\x80", 0, 1, 0},              // a continuation byte alone
      {"\xc0\xaf", 0, 1, 0},          // overlong: C0 begins nothing
      {"\xc1\xbf", 0, 1, 0},
      {"\xe0\x9f\xbf", 0, 1, 0},      // overlong
      {"\xed\xa0\x80", 0, 1, 0},      // a surrogate
      {"\xf0\x8f\xbf\xbf", 0, 1, 0},  // overlong
      {"\xf4\x90\x80\x80", 0, 1, 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 0, 1, 0},  // no lead byte
      {"\xff", 0, 1, 0},
      {"\xc3", 0, 1, 1},  // cut short by the end of the text
      {"\xe2\x82", 0, 2, 1},
      {"\xf0\x9f\x98", 0, 3, 1},
      {"\xe2\x82\x41", 0, 2, 0},  // cut short by a byte that does not go on with it
      {"\xc3\x41", 0, 1, 0},
  };
  for (const length_case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(c.sequence, utf8_sequence_length(c.text, 0));
    EXPECT_EQ(c.bytes, utf8_char_bytes(c.text, 0));
    EXPECT_EQ(c.missing, utf8_bytes_missing(c.text, 0));
  }
  EXPECT_EQ(0u, utf8_sequence_length("", 0));
  EXPECT_EQ(0u, utf8_char_bytes("", 0));
}

TEST(Utf8, CharactersCounted) {
  // A lone continuation byte is a character, as an editor shows it.
  EXPECT_EQ(5u, count_utf8_chars("T:\x80\x80 $NAME", 5));
  EXPECT_EQ(4u, count_utf8_chars("T:\xc3\xa9 $5", 5));
  // A sequence that begins in the bytes counted counts, whole, though it goes on past them.
  EXPECT_EQ(3u, count_utf8_chars("T:\xc3\xa9", 3));
  EXPECT_EQ(3u, count_utf8_chars("\xed\xa0\x80"));  // a surrogate: three bytes alone
  EXPECT_EQ(2u, count_utf8_chars("\xe2\x82!"));     // one replacement character, then !
  EXPECT_EQ(2u, count_utf8_chars("\xf0\x9f\x98\x80!"));
}

}  // namespace
}  // namespace pilot
