// Answer sources: one reading of lines over every source's bytes, and "none yet" as a result
// of a read for a source that does not wait.
#include "io/answer_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/limits.h"

namespace pilot {

namespace {

// What reading until the end gives: each answer, and "(ended)" or "(none yet)" at the end.
std::vector<std::string> read_all(answer_source& source) {
  std::vector<std::string> got;
  for (;;) {
    char line[MAX_TEXT_CHARS + 1];
    // Leaves no terminator in the line beforehand, so an answer compares equal only when the read
    // wrote its own.
    std::memset(line, '?', sizeof line);
    answer_read r = source.read_answer(line);
    if (r == answer_read::ended) {
      got.push_back("(ended)");
      return got;
    }
    if (r == answer_read::none_yet) {
      got.push_back("(none yet)");
      return got;
    }
    got.emplace_back(line);
  }
}

// One input and what read_all must give for it, the closing "(ended)" included.
struct line_case {
  const char* name;
  std::string input;
  std::vector<std::string> answers;
};

const std::vector<line_case>& line_cases() {
  // The NUL case passes its length, 8, because a plain literal would stop at the NUL. The Ctrl-Z
  // literal is split so that the "c" is not taken as another hex digit. The 5000-character lines
  // outgrow the 4096-byte buffer, and what exceeds MAX_TEXT_CHARS is dropped, not given as the
  // next answer.
  static const std::vector<line_case> cases = {
      {"lines", "Ann\nParis\n", {"Ann", "Paris", "(ended)"}},
      {"an empty answer", "\n\nx\n", {"", "", "x", "(ended)"}},
      {"a last line without its line feed", "Ann\nPar", {"Ann", "Par", "(ended)"}},
      {"CR LF is one line end; a CR alone is a character", "a\r\nb\rc\n", {"a", "b\rc", "(ended)"}},
      {"a Ctrl-Z ends the input for good",
       "a\nb\x1A"
       "c\nd\n",
       {"a", "b", "(ended)"}},
      {"a NUL ends the answer's text", std::string("ab\0cd\ne\n", 8), {"ab", "e", "(ended)"}},
      {"a long answer keeps its first characters",
       std::string(300, 'x') + "\ny\n",
       {std::string(MAX_TEXT_CHARS, 'x'), "y", "(ended)"}},
      {"more than a buffer",
       std::string(5000, 'z') + "\n" + std::string(5000, 'w'),
       {std::string(MAX_TEXT_CHARS, 'z'), std::string(MAX_TEXT_CHARS, 'w'), "(ended)"}},
  };
  return cases;
}

TEST(AnswerSource, TextAndDescriptorReadByTheSameLines) {
  for (const line_case& c : line_cases()) {
    SCOPED_TRACE(c.name);
    string_answers text(c.input);
    EXPECT_EQ(c.answers, read_all(text));

    // The same bytes through a pipe, a byte a read.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // Nobody reads yet, so the whole input, at most 10001 bytes here, has to fit in the pipe or
    // this write would block.
    ASSERT_EQ(static_cast<ssize_t>(c.input.size()), write(fds[1], c.input.data(), c.input.size()));
    // The reader meets the end of the input only once the write end is closed; left open, the last
    // read would wait forever.
    close(fds[1]);
    fd_answers piped(fds[0]);
    // Every line end, the CR LF pair too, is now split across refills.
    piped.max_read_bytes = 1;
    EXPECT_EQ(c.answers, read_all(piped));
    close(fds[0]);
  }
}

// Bytes handed over in pieces; between them, none yet.
class piecewise_answers : public answer_source {
 public:
  std::deque<std::string> pieces;
  bool input_ends = false;
  std::vector<std::string> taken;  // what answer_taken was told

 protected:
  // Each call serves the front piece only, and what exceeds the room stays for the next call. With
  // no piece left, input_ends decides whether the 0 means the end or none yet.
  size_t refill(unsigned char* into, size_t room, bool& ended) override {
    if (pieces.empty()) {
      ended = input_ends;
      return 0;
    }
    std::string& next = pieces.front();
    size_t n = std::min(room, next.size());
    std::memcpy(into, next.data(), n);
    next.erase(0, n);
    if (next.empty()) pieces.pop_front();
    return n;
  }
  bool refill_may_wait() const override { return false; }
  // The line is looked at only for an answer, since other results leave it unwritten.
  void answer_taken(answer_read r, const char* line) override {
    taken.push_back(r == answer_read::answer  ? line
                    : r == answer_read::ended ? "(ended)"
                                              : "(none yet)");
  }
};

// "Pa" has no line feed, yet it is given as an answer when the bytes stop. The "ris" that comes
// later therefore starts an answer of its own and is not joined to it.
TEST(AnswerSource, NoneYetIsAReadsResultAndMoreMayCome) {
  piecewise_answers source;
  source.pieces = {"Ann\nPa"};
  EXPECT_EQ((std::vector<std::string>{"Ann", "Pa", "(none yet)"}), read_all(source));
  EXPECT_TRUE(source.line_ready());  // it never waits
  EXPECT_FALSE(source.last_read_waited());
  source.pieces = {"ris\n"};
  source.input_ends = true;
  EXPECT_EQ((std::vector<std::string>{"ris", "(ended)"}), read_all(source));
  EXPECT_EQ((std::vector<std::string>{"Ann", "Pa", "(none yet)", "ris", "(ended)"}), source.taken);
  // Ended stays ended.
  char line[MAX_TEXT_CHARS + 1] = "kept";
  // A source that has ended is not asked for more bytes, so this piece is never fetched and the
  // line keeps its text.
  source.pieces = {"late\n"};
  EXPECT_EQ(answer_read::ended, source.read_answer(line));
  EXPECT_STREQ("kept", line);
}

TEST(AnswerSource, ALineReadyInTheBufferNeedsNoWait) {
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  ASSERT_EQ(6, write(fds[1], "a\nb\nc\n", 6));
  // With no limit on a read, the first refill can take all six bytes at once, which leaves "b" and
  // "c" buffered for later.
  fd_answers piped(fds[0]);
  EXPECT_FALSE(piped.line_ready());  // nothing read yet
  char line[MAX_TEXT_CHARS + 1];
  ASSERT_EQ(answer_read::answer, piped.read_answer(line));
  // A refill that may wait counts as having waited, even though these bytes were already in the
  // pipe.
  EXPECT_TRUE(piped.last_read_waited());
  EXPECT_TRUE(piped.line_ready());  // "b\n" is in the buffer
  ASSERT_EQ(answer_read::answer, piped.read_answer(line));
  EXPECT_FALSE(piped.last_read_waited());
  close(fds[1]);
  close(fds[0]);
}

}  // namespace

}  // namespace pilot
