// The line splitter: where each line stands as an editor counts, and where a Ctrl-Z ends the
// lesson.
#include "base/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/byte_source.h"

namespace pilot {

namespace {

std::vector<source_line> split_lines(const std::string& bytes) {
  memory_source source(bytes);
  line_splitter reader(source);
  std::vector<source_line> lines;
  source_line line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

TEST(LineSplitter, PassesOverAByteOrderMarkAtTheStartOnly) {
  std::vector<source_line> lines = split_lines("\xEF\xBB\xBFT:a\n\xEF\xBB\xBFT:b\n");
  ASSERT_EQ(2u, lines.size());
  EXPECT_STREQ("T:a", lines[0].text);
  EXPECT_EQ(1, lines[0].column);
  EXPECT_EQ(3u, lines[0].offset);
  EXPECT_STREQ("\xEF\xBB\xBFT:b", lines[1].text);
}

TEST(LineSplitter, PlacesAsAnEditorCountsThem) {
  std::string bytes = "T:a\r\n" + std::string(300, 'x') + "\n" + std::string(255, 'y') + "\n" +
                      std::string("T:\0z\n", 5) + "T:end";
  std::vector<source_line> lines = split_lines(bytes);
  struct place {
    line_no physical;
    int column;
    bool cut;
    bool line_feed;
    int nul_at;
  };
  const place want[] = {
      {1, 1, false, true, -1},    // T:a
      {2, 1, true, false, -1},    // the first 255 x
      {2, 256, false, true, -1},  // the other 45
      {3, 1, true, false, -1},    // 255 y
      {3, 256, false, true, -1},  // its line feed alone
      {4, 1, false, true, 2},     // T:, a NUL, z
      {5, 1, false, false, -1},   // the last line, with no line feed
  };
  ASSERT_EQ(std::size(want), lines.size());
  for (size_t i = 0; i < lines.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].physical, lines[i].physical);
    EXPECT_EQ(want[i].column, lines[i].column);
    EXPECT_EQ(want[i].cut, lines[i].cut);
    EXPECT_EQ(want[i].line_feed, lines[i].line_feed);
    EXPECT_EQ(want[i].nul_at, lines[i].nul_at);
  }
  EXPECT_EQ(2, lines[5].length);
}

TEST(LineSplitter, StopsAtCtrlZAndTellsWhere) {
  std::string bytes = "T:a\nT:b\x1aT:c\n";
  memory_source source(bytes);
  line_splitter reader(source);
  source_line line;
  ASSERT_TRUE(reader.next(line));
  ASSERT_TRUE(reader.next(line));
  EXPECT_STREQ("T:b", line.text);
  EXPECT_FALSE(reader.next(line));
  EXPECT_TRUE(reader.at_ctrl_z());
  EXPECT_EQ(2, reader.physical());
  EXPECT_EQ(4, reader.column());
  EXPECT_EQ(7u, reader.offset());
}

}  // namespace

}  // namespace pilot
