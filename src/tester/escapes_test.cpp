// The escapes of a scenario file: decoding, its faults, and encoders that read back the same.
#include "tester/escapes.h"

#include <gtest/gtest.h>

#include "sys/visible_text.h"

namespace pilot::tester {

namespace {

TEST(Escapes, Decode) {
  struct decode_case {
    const char* text;
    bool line_end_escape;
    std::string want;
    bool no_line_feed;
  };
  const decode_case cases[] = {
      {"plain text, tabs\tand UTF-8: \xC3\xA0", false, "plain text, tabs\tand UTF-8: \xC3\xA0",
       false},
      {"\\\\ \\s\\t\\r\\n", false, "\\  \t\r\n", false},
      {"\\x41\\x7a\\x00\\xFF", false, std::string("Az\0\xFF", 4), false},
      {"> \\", true, "> ", true},
      {"\\\\", true, "\\", false},  // an escaped backslash at the end keeps the line feed
  };
  for (const decode_case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string got;
    bool no_line_feed = false;
    EXPECT_EQ("", decode_escapes(c.text, c.line_end_escape, got, &no_line_feed));
    EXPECT_EQ(c.want, got);
    EXPECT_EQ(c.no_line_feed, no_line_feed);
  }
}

TEST(Escapes, DecodeFaults) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Users",
       "unknown escape \\U (the escapes are \\\\ \\s \\t \\r \\n \\xNN; write \\\\ for a "
       "backslash)"},
      {"\\x4", "\\x needs two hex digits, as in \\x09"},
      {"\\xg0", "\\x needs two hex digits, as in \\x09"},
      {"end\\", "a backslash at the end of the line (write \\\\ for a backslash)"},
  };
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(text);
    std::string got;
    EXPECT_EQ(fault, decode_escapes(text, false, got));
  }
}

// Whatever the bytes, an encoded line decodes to them again and never ends in a blank.
TEST(Escapes, EncodersReadBack) {
  const std::string texts[] = {
      "",
      " ",
      "\t",
      "a b ",
      "  lead and trail  ",
      "back\\slash",
      "cr\r",
      "\x1A\x7F",
      "| a bar",
      "  # a hash",
      "tab\tin the middle",
      std::string("\0x", 2),
      "\xC3\xA9t\xC3\xA9",
      "ends with \\",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(encode_value(text));
    for (bool line_feed : {true, false}) {
      if (text.empty() && !line_feed) continue;  // no such line
      std::string line = encode_output_line(text, line_feed);
      EXPECT_NE(' ', line.empty() ? 'x' : line.back());
      EXPECT_NE('\t', line.empty() ? 'x' : line.back());
      std::string back;
      bool no_line_feed = false;
      EXPECT_EQ("", decode_escapes(line, true, back, &no_line_feed));
      EXPECT_EQ(text, back);
      EXPECT_EQ(!line_feed, no_line_feed);
    }
    // A statement's value loses the blanks at its ends: the encoded one has none there.
    std::string value = encode_value(text);
    if (!value.empty()) {
      EXPECT_EQ(std::string::npos, std::string(" \t").find(value.front()));
      EXPECT_EQ(std::string::npos, std::string(" \t").find(value.back()));
    }
    std::string back;
    EXPECT_EQ("", decode_escapes(value, false, back));
    EXPECT_EQ(text, back);
  }
  EXPECT_EQ("\\sa b\\s", encode_value(" a b "));
  EXPECT_EQ("> \\", encode_output_line("> ", false));
  EXPECT_EQ(">\\s", encode_output_line("> ", true));
}

TEST(Escapes, LessonLinesShowOnlyControlBytesEscaped) {
  EXPECT_EQ("T:C:\\temp\tx\\x07\\x1b", visible("T:C:\\temp\tx\a\x1B"));
}

}  // namespace

}  // namespace pilot::tester
