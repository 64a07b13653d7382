// The checker's reader against the interpreter's: the same lines with the same numbers, and
// where each stands as an editor counts.
#include "check/lesson_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/program_reader.h"
#include "io/program_source.h"

namespace pilot::check {

namespace {

// Runs the same bytes through the interpreter's reader and the checker's, and compares what comes
// out. The two helpers each read a lesson to its end and return its lines; the first test holds
// them against each other. The other tests use the checker's reader alone, for what only it
// reports: physical line, column, cuts, NUL bytes and where a Ctrl-Z stands.
std::vector<std::string> interpreter_lines(const std::string& bytes) {
  memory_source source(bytes);
  program_reader reader;
  reader.attach(&source);
  std::vector<std::string> lines;
  char line[MAX_LINE_CHARS + 1];
  while (reader.read_line(line)) lines.emplace_back(line);
  return lines;
}

std::vector<lesson_line> checker_lines(const std::string& bytes) {
  lesson_text source(bytes);
  lesson_reader reader(source);
  std::vector<lesson_line> lines;
  lesson_line line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

TEST(LessonReader, SameLinesAsTheInterpreter) {
  // The lengths 254, 255 and 600 lie just below, at and well above the cut. Strings with a NUL are
  // given their length, or the literal would end at the NUL.
  const std::string cases[] = {
      "",
      "T:a\nT:b",
      "T:a\r\nT:b\r\n\r\n",
      "T:a\rb\n",
      std::string(254, 'x') + "\n" + std::string(255, 'y') + "\n" + std::string(600, 'z') +
          "\nT:end\n",
      std::string("T:a\0hidden\nT:b\n", 15),
      std::string("\0\nT:x\n", 6),
      "T:a\n\x1aT:never\n",
      "T:a\x1a",
      std::string(254, 'c') + "\r\n" + std::string(254, 'd') + "\r",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    std::vector<std::string> want = interpreter_lines(bytes);
    std::vector<lesson_line> got = checker_lines(bytes);
    // An assertion and not an expectation: the loop indexes both lists by the size of the first.
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++) {
      EXPECT_EQ(want[i], std::string(got[i].text));
      EXPECT_EQ(static_cast<line_no>(i + 1), got[i].number);
    }
  }
}

TEST(LessonReader, PlacesAsAnEditorCountsThem) {
  std::string bytes = "T:a\r\n" + std::string(300, 'x') + "\n" + std::string(255, 'y') + "\n" +
                      std::string("T:\0z\n", 5);
  std::vector<lesson_line> lines = checker_lines(bytes);
  struct place {
    line_no physical;
    int column;
    bool cut;
    int nul_at;
  };
  // The 300 x are cut into 255 and 45, so the second piece begins at column 256. The 255 y fill a
  // piece exactly, which leaves their line feed to be a line of its own.
  const place want[] = {
      {1, 1, false, -1},    // T:a
      {2, 1, true, -1},     // the first 255 x
      {2, 256, false, -1},  // the other 45
      {3, 1, true, -1},     // 255 y
      {3, 256, false, -1},  // its line feed alone
      {4, 1, false, 2},     // T:, a NUL, z
  };
  ASSERT_EQ(std::size(want), lines.size());
  for (size_t i = 0; i < lines.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].physical, lines[i].physical);
    EXPECT_EQ(want[i].column, lines[i].column);
    EXPECT_EQ(want[i].cut, lines[i].cut);
    EXPECT_EQ(want[i].nul_at, lines[i].nul_at);
  }
  // The length ends at the NUL, so the z behind it does not count.
  EXPECT_EQ(2, lines[5].length);
}

TEST(LessonReader, StopsAtCtrlZAndTellsWhere) {
  std::string bytes = "T:a\nT:b\x1aT:c\n";
  lesson_text source(bytes);
  lesson_reader reader(source);
  lesson_line line;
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

}  // namespace pilot::check
