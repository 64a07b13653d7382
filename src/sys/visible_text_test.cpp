// Hidden bytes shown: control bytes and DEL as \xNN, the tab and everything else as they are.
#include "sys/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {

namespace {

TEST(VisibleText, ControlBytesWrittenOut) {
  EXPECT_EQ("J: *\\x1b]0;PWNED\\x07", visible("J: *\x1b]0;PWNED\x07"));
  EXPECT_EQ("a\tb\\x7f\\x00\\x0d\\x0a", visible(std::string("a\tb\x7f\0\r\n", 7)));
  EXPECT_EQ("caf\xc3\xa9 \\x and \xff", visible("caf\xc3\xa9 \\x and \xff"));
  EXPECT_EQ(4, shown_width(0x1b));
  EXPECT_EQ(1, shown_width('\t'));
}

}  // namespace

}  // namespace pilot
