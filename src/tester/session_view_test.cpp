// Sessions as a report shows them: short ones whole, long ones by their first and last lines.
#include "tester/session_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::tester {

namespace {

// "line 1\n" ... "line N\n".
std::string numbered_lines(size_t count) {
  std::string text;
  for (size_t i = 1; i <= count; i++) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(SessionView, ShortSessionsWholeLongOnesByTheirHeadAndTail) {
  struct session_case {
    size_t lines;
    std::vector<size_t> shown;  // the numbers of the lines shown, in order; 0 for "..."
  };
  std::vector<size_t> up_to_40;
  for (size_t i = 1; i <= 40; i++) up_to_40.push_back(i);
  std::vector<size_t> head_and_tail = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
  for (size_t i = 71; i <= 100; i++) head_and_tail.push_back(i);
  const session_case cases[] = {
      {1, {1}},
      {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {40, up_to_40},
      {100, head_and_tail},
  };
  std::vector<answer_mark> marks;
  std::vector<std::string> answers;
  for (const session_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    std::string expected;
    for (size_t n : c.shown) {
      expected += n == 0 ? std::string("    ...\n") : "    line " + std::to_string(n) + "\n";
    }
    EXPECT_EQ(expected, show_session(numbered_lines(c.lines), {marks, answers}, "  "));
  }
}

}  // namespace

}  // namespace pilot::tester
