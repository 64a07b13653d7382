// The line splitter: where each line stands as an editor counts, and where a Ctrl-Z ends the
// lesson.
#include "base/line_splitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/byte_source.h"
#include "base/line_rules.h"

namespace pilot {

namespace {

// Checks the splitter in two ways: against lines worked out by hand, and against a second, simpler
// reading of the same bytes. split_lines runs a line_splitter over a string until next() gives
// false, and plain_lines feeds the string straight to read_program_piece, so take_plain_line has
// no part in it. The last test builds random texts and wants both lists to agree line by line.
std::vector<source_line> split_lines(const std::string& bytes) {
  memory_source source(bytes);
  line_splitter reader(source);
  std::vector<source_line> lines;
  source_line line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

TEST(LineSplitter, PassesOverAByteOrderMarkAtTheStartOnly) {
  // The first line starts at offset 3, behind the mark, yet still at column 1. The second mark is
  // ordinary text and stays in its line.
  std::vector<source_line> lines = split_lines("\xEF\xBB\xBFT:a\n\xEF\xBB\xBFT:b\n");
  ASSERT_EQ(2u, lines.size());
  EXPECT_STREQ("T:a", lines[0].text);
  EXPECT_EQ(1, lines[0].column);
  EXPECT_EQ(3u, lines[0].offset);
  EXPECT_STREQ("\xEF\xBB\xBFT:b", lines[1].text);
}

TEST(LineSplitter, AByteOrderMarkIsPassedOverOnlyWholeAndOnlyFromTheFileStart) {
  // A file that is a mark alone holds no line; a mark cut short is text.
  EXPECT_TRUE(split_lines("\xEF\xBB\xBF").empty());
  std::vector<source_line> cut = split_lines("\xEF\xBBT:a\n");
  ASSERT_EQ(1u, cut.size());
  EXPECT_STREQ("\xEF\xBBT:a", cut[0].text);
  EXPECT_EQ(0u, cut[0].offset);
  // A reading that begins at a later line of a file with a mark begins there.
  std::string bytes = "\xEF\xBB\xBFT:a\nT:b\n";
  memory_source source(bytes);
  line_splitter reader(source, 7, 2, 1);
  source_line line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_STREQ("T:b", line.text);
  EXPECT_EQ(7u, line.offset);
  EXPECT_EQ(2, line.physical);
  EXPECT_FALSE(reader.next(line));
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
  // The 300 x are taken as 255 and 45, so the second piece starts at column 256 of the same
  // physical line. The 255 y fill the limit before their line feed is reached, so that piece
  // counts as cut and the line feed becomes a piece of its own.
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
  // Five characters were taken for this line, but its length stops at the NUL behind "T:".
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
  // The splitter is left standing on the Ctrl-Z: four bytes of the first line and three of "T:b"
  // come before it, hence offset 7 and column 4.
  EXPECT_EQ(2, reader.physical());
  EXPECT_EQ(4, reader.column());
  EXPECT_EQ(7u, reader.offset());
}

// The lines as the line rules give them a character at a time, with an editor's places counted
// here: what the splitter must give, whichever way it takes a line.
std::vector<source_line> plain_lines(const std::string& bytes) {
  struct text_bytes {
    const std::string& s;
    size_t at;
    // The cast keeps a byte such as 0xEF positive, so that only the end of the text gives -1.
    int peek() const { return at < s.size() ? static_cast<unsigned char>(s[at]) : -1; }
    void skip() { at++; }
  };
  text_bytes in{bytes, 0};
  if (bytes.compare(0, BYTE_ORDER_MARK_BYTES, reinterpret_cast<const char*>(BYTE_ORDER_MARK),
                    BYTE_ORDER_MARK_BYTES) == 0) {
    in.at = BYTE_ORDER_MARK_BYTES;
  }
  std::vector<source_line> lines;
  line_no physical = 1;
  int column = 1;
  for (;;) {
    source_line line;
    size_t from = in.at;
    line.offset = from;
    line.physical = physical;
    line.column = column;
    line.taken = read_program_piece(in, line.text);
    if (line.taken == 0) break;
    // Counted over the source bytes, so a two-byte character moves the column on by 2, as skip()
    // does.
    for (size_t i = from; i < in.at; i++) {  // the bytes taken, a CR LF among them
      if (bytes[i] == '\n') {
        physical++;
        column = 1;
      } else {
        column++;
      }
    }
    line.number = static_cast<line_no>(lines.size()) + 1;
    line.line_feed = line.text[line.taken - 1] == '\n';
    line.length = static_cast<int>(end_program_text(line.text));
    lines.push_back(line);
  }
  return lines;
}

TEST(LineSplitter, EveryLineAsTheLineRulesGiveIt) {
  std::mt19937 rng(20261230);
  // A 254-byte piece followed by "\r\n" puts the carriage return at the 255-character limit and
  // the line feed behind it.
  const std::string pieces[] = {"T:a",
                                "\n",
                                "\r\n",
                                "\r",
                                std::string(1, '\0'),
                                "\x1a",
                                "\xc3\xa9",
                                std::string(120, 'x'),
                                std::string(254, 'y'),
                                "\xEF\xBB\xBF"};
  std::uniform_int_distribution<int> count(0, 40), pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 2000; round++) {
    std::string bytes;
    for (int n = count(rng); n > 0; n--) bytes += pieces[static_cast<size_t>(pick(rng))];
    // Lines across the splitter's blocks, too.
    if (round % 100 == 0) bytes = std::string(70000, 'z') + "\n" + bytes + std::string(66000, 'w');
    SCOPED_TRACE(round);
    std::vector<source_line> want = plain_lines(bytes), got = split_lines(bytes);
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++) {
      ASSERT_EQ(want[i].taken, got[i].taken) << "line " << i;
      // Compared by memcmp, as a NUL may stand among the taken characters, and no further than
      // those: split_lines reuses one source_line, so bytes of an earlier line may remain behind
      // them.
      ASSERT_EQ(0, std::memcmp(want[i].text, got[i].text, static_cast<size_t>(want[i].taken)));
      ASSERT_EQ(want[i].length, got[i].length);
      ASSERT_EQ(want[i].line_feed, got[i].line_feed);
      ASSERT_EQ(want[i].physical, got[i].physical);
      ASSERT_EQ(want[i].column, got[i].column);
      ASSERT_EQ(want[i].offset, got[i].offset);
    }
  }
}

}  // namespace

}  // namespace pilot
