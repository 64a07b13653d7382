// The program reader against the line splitter that the checker and the tester read lessons
// with: the same lines, with the same numbers.
#include "io/program_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/byte_source.h"
#include "base/line_splitter.h"

namespace pilot {

namespace {

std::vector<std::string> reader_lines(const std::string& bytes) {
  memory_source source(bytes);
  program_reader reader;
  reader.attach(&source);
  std::vector<std::string> lines;
  char line[MAX_LINE_CHARS + 1];
  while (reader.read_line(line)) lines.emplace_back(line);
  return lines;
}

std::vector<source_line> split_lines(const std::string& bytes) {
  memory_source source(bytes);
  line_splitter splitter(source);
  std::vector<source_line> lines;
  source_line line;
  while (splitter.next(line)) lines.push_back(line);
  return lines;
}

TEST(ProgramReader, SameLinesAsTheLineSplitter) {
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
      "\xEF\xBB\xBFT:a\n\xEF\xBB\xBFT:b\n",
      "\xEF\xBBT:half a mark\n",
      "\xEF\xBB\xBF",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    std::vector<std::string> want = reader_lines(bytes);
    std::vector<source_line> got = split_lines(bytes);
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++) {
      EXPECT_EQ(want[i], std::string(got[i].text));
      EXPECT_EQ(static_cast<line_no>(i + 1), got[i].number);
    }
  }
}

}  // namespace

}  // namespace pilot
