// The program reader against the line splitter that the checker and the tester read lessons
// with: the same lines, with the same numbers and the same places, whether the reader found a
// line eight bytes at a time in the block it reads or took it by the line rules a byte at a
// time; and the same again when lines are passed over or sought.
#include "io/program_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/byte_source.h"
#include "base/line_rules.h"
#include "base/line_splitter.h"

namespace pilot {

namespace {

constexpr size_t BLOCK = 1 << 16;  // the reader's block: lines across it take the slow path

// A source read straight on, as a pipe is, that hands out at most `most` bytes a read, so
// that the reader's block is filled a piece at a time.
class trickle_source : public byte_source {
 public:
  trickle_source(std::string_view bytes, size_t most) : bytes_(bytes), most_(most) {}
  size_t read_at(int64_t offset, unsigned char* into, size_t room) override {
    size_t at = static_cast<size_t>(offset);
    if (at >= bytes_.size()) return 0;
    size_t n = std::min({room, most_, bytes_.size() - at});
    bytes_.copy(reinterpret_cast<char*>(into), n, at);
    return n;
  }
  bool can_reposition() const override { return false; }
  bool is_unchanged() override { return true; }

 private:
  std::string_view bytes_;
  size_t most_;
};

struct read_line_facts {
  std::string text;
  line_no number = 0;
  line_span span;
};

std::vector<read_line_facts> read_all(program_reader& reader, size_t* found_whole = nullptr) {
  std::vector<read_line_facts> lines;
  char line[MAX_LINE_CHARS + 1];
  while (line_span span = reader.read_line(line)) {
    EXPECT_EQ(std::string(line).size(), span.length);
    lines.push_back({line, reader.line_number, span});
    EXPECT_EQ(span.end, reader.mark().offset);
    if (found_whole != nullptr && span.passable) ++*found_whole;
  }
  return lines;
}

std::vector<source_line> split_all(const std::string& bytes) {
  memory_source source(bytes);
  line_splitter splitter(source);
  std::vector<source_line> lines;
  source_line line;
  while (splitter.next(line)) lines.push_back(line);
  return lines;
}

// The reader's lines of `bytes`, from a file and from a trickling pipe, against the splitter's.
// Returns how many lines the file's reader found whole in its block.
size_t expect_same_lines(const std::string& bytes) {
  std::vector<source_line> want = split_all(bytes);
  memory_source file(bytes);
  program_reader reader;
  reader.attach(&file);
  size_t whole = 0;
  std::vector<read_line_facts> got = read_all(reader, &whole);
  trickle_source pipe(bytes, 1000);
  program_reader piped;
  piped.attach(&pipe);
  std::vector<read_line_facts> got_piped = read_all(piped);
  EXPECT_EQ(want.size(), got.size());
  EXPECT_EQ(want.size(), got_piped.size());
  for (size_t i = 0; i < want.size() && i < got.size() && i < got_piped.size(); i++) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(std::string(want[i].text), got[i].text);
    EXPECT_EQ(want[i].number, got[i].number);
    EXPECT_EQ(static_cast<int64_t>(want[i].offset), got[i].span.start);
    int64_t next = i + 1 < want.size() ? static_cast<int64_t>(want[i + 1].offset) : got[i].span.end;
    EXPECT_EQ(next, got[i].span.end);
    EXPECT_EQ(got[i].text, got_piped[i].text);
    EXPECT_EQ(got[i].span.start, got_piped[i].span.start);
    EXPECT_EQ(got[i].span.end, got_piped[i].span.end);
  }
  return whole;
}

// Bytes that put `line` so that its byte `at` is the first of the second block.
std::string across_block_edge(const std::string& line, size_t at) {
  std::string bytes;
  while (bytes.size() + 200 < BLOCK - at) bytes += std::string(199, 'p') + "\n";
  bytes += std::string(BLOCK - at - 1 - bytes.size(), 'q') + "\n";
  return bytes + line + "T:after\n";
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
      std::string(253, 'e') + "\r\r\n" + std::string(255, 'f') + "\r\n",
      "\xEF\xBB\xBFT:a\n\xEF\xBB\xBFT:b\n",
      "\xEF\xBBT:half a mark\n",
      "\xEF\xBB\xBF",
      "\xEF\xBB\xBF\n",
      // Around the edge of the first block: a carriage return and its line feed on either
      // side, a line that ends right at it, a NUL and a Ctrl-Z behind it, a long line over it.
      across_block_edge("T:cr\r\n", 4),
      across_block_edge("T:cr\r\n", 5),
      across_block_edge("T:ends\n", 7),
      across_block_edge("T:ends\n", 6),
      across_block_edge(std::string("T:\0nul\n", 7), 3),
      across_block_edge("T:z\x1aT:never\n", 3),
      across_block_edge(std::string(400, 'w') + "\n", 200),
      across_block_edge(std::string(255, 'v') + "\n", 255),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size() > 40 ? bytes.substr(bytes.size() - 40) : bytes);
    expect_same_lines(bytes);
  }
}

// Lines of random lengths over bytes that mean something to the line rules, a mark at the
// start of some, across several blocks.
TEST(ProgramReader, SameLinesAsTheLineSplitterOverRandomBytes) {
  std::mt19937 random(21);
  const char alphabet[] = {'T', ':', 'a', ' ', '\t', '\r', '\r', '\n', '\xEF', '\xBB', '\xBF'};
  for (int round = 0; round < 12; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string bytes;
    if (round % 3 == 0) bytes.append(reinterpret_cast<const char*>(BYTE_ORDER_MARK), 3);
    size_t size = 3 * BLOCK + random() % BLOCK;
    while (bytes.size() < size) {
      size_t length = random() % 4 == 0 ? random() % 600 : random() % 60;
      for (size_t i = 0; i < length; i++) bytes += alphabet[random() % sizeof alphabet];
      if (random() % 200 == 0) bytes += '\0';
      bytes += random() % 2 == 0 ? "\n" : "\r\n";
    }
    if (round % 4 == 3) bytes.insert(bytes.size() - random() % BLOCK, 1, '\x1a');
    size_t whole = expect_same_lines(bytes);
    EXPECT_GT(whole, 0u);  // the fast path was taken
  }
}

// Going back to a place read before, and passing over lines kept whole, give the lines and
// numbers a first reading gave.
TEST(ProgramReader, SeekingAndPassingGiveTheSameLines) {
  std::mt19937 random(12);
  std::string bytes;
  while (bytes.size() < 2 * BLOCK) {
    bytes += "T:" + std::string(random() % 300, 'a') + (random() % 3 == 0 ? "\r\n" : "\n");
  }
  memory_source file(bytes);
  program_reader reader;
  reader.attach(&file);
  std::vector<read_line_facts> first = read_all(reader);
  ASSERT_GT(first.size(), 100u);
  char line[MAX_LINE_CHARS + 1];
  int passed = 0;
  for (int jump = 0; jump < 200; jump++) {
    size_t to = random() % (first.size() - 1);
    ASSERT_TRUE(reader.seek(line_mark{first[to].number, first[to].span.end}));
    // The next line, passed over when it was found whole (a pass may refuse: the line is
    // then read), else read.
    const read_line_facts& next = first[to + 1];
    if (jump % 2 == 0 && reader.pass(next.span)) {
      passed++;
    } else {
      ASSERT_TRUE(reader.read_line(line));
      EXPECT_EQ(next.text, line);
    }
    EXPECT_EQ(next.number, reader.line_number);
    EXPECT_EQ(next.span.end, reader.mark().offset);
  }
  EXPECT_GT(passed, 50);
}

}  // namespace

}  // namespace pilot
