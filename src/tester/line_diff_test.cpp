// The line diff: the edits rebuild both texts, and no script is longer than the shortest.
#include "tester/line_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace pilot::tester {

namespace {

// "=a -b +c": each edit, with its line.
std::string script(std::string_view expected, std::string_view actual) {
  std::vector<output_line> e = split_output(expected);
  std::vector<output_line> a = split_output(actual);
  std::string out;
  for (const line_edit& edit : diff_lines(e, a)) {
    if (!out.empty()) out += ' ';
    switch (edit.op) {
      case edit_op::same: out += "=" + std::string(a[edit.actual].text); break;
      case edit_op::expected: out += "-" + std::string(e[edit.expected].text); break;
      case edit_op::actual: out += "+" + std::string(a[edit.actual].text); break;
    }
  }
  return out;
}

TEST(LineDiff, Scripts) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"", "", ""},
      {"a\nb\n", "a\nb\n", "=a =b"},
      {"a\nc\n", "a\nb\nc\n", "=a +b =c"},
      {"a\nb\nc\n", "a\nc\n", "=a -b =c"},
      {"a\nb\nc\n", "a\nx\ny\nc\n", "=a -b +x +y =c"},
      {"a\nb\n", "", "-a -b"},
      {"", "a\n", "+a"},
      {"a\nb", "a\nb\n", "=a -b +b"},  // the last line lost its line feed
      {"x\na\nb\n", "a\nb\ny\n", "-x =a =b +y"},
  };
  for (const auto& [expected, actual, want] : cases) {
    SCOPED_TRACE(std::string(expected) + "|" + actual);
    EXPECT_EQ(want, script(expected, actual));
  }
}

size_t shortest_changes(const std::vector<output_line>& a, const std::vector<output_line>& b) {
  std::vector<std::vector<size_t>> lcs(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;) {
    for (size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  return a.size() + b.size() - 2 * lcs[0][0];
}

// Checks that the edits give back both texts, with each change where it stands, and returns
// how many changes they make.
size_t check_edits(const std::vector<output_line>& e, const std::vector<output_line>& a) {
  std::vector<line_edit> edits = diff_lines(e, a);
  size_t next_e = 0, next_a = 0, changes = 0;
  for (const line_edit& edit : edits) {
    EXPECT_EQ(next_e, edit.expected);
    EXPECT_EQ(next_a, edit.actual);
    if (edit.op == edit_op::same) {
      EXPECT_TRUE(e[next_e] == a[next_a]);
      next_e++;
      next_a++;
    } else if (edit.op == edit_op::expected) {
      next_e++;
      changes++;
    } else {
      next_a++;
      changes++;
    }
  }
  EXPECT_EQ(e.size(), next_e);
  EXPECT_EQ(a.size(), next_a);
  return changes;
}

TEST(LineDiff, RandomTextsGetTheShortestScript) {
  std::mt19937 random(14);
  for (int round = 0; round < 500; round++) {
    std::string texts[2];
    for (std::string& t : texts) {
      int lines = static_cast<int>(random() % 9);
      for (int i = 0; i < lines; i++)
        t += std::string(1, static_cast<char>('a' + random() % 3)) + "\n";
    }
    SCOPED_TRACE(texts[0] + "|" + texts[1]);
    std::vector<output_line> e = split_output(texts[0]);
    std::vector<output_line> a = split_output(texts[1]);
    EXPECT_EQ(shortest_changes(e, a), check_edits(e, a));
  }
}

// Texts too different for the search still get a script that rebuilds them.
TEST(LineDiff, TextsWithLittleInCommonGiveUpSafely) {
  std::string expected, actual;
  for (size_t i = 0; i < MAX_DIFF_CHANGES; i++) {
    expected += "e" + std::to_string(i) + "\n";
    actual += "a" + std::to_string(i) + "\n";
  }
  expected = "top\n" + expected + "bottom\n";
  actual = "top\n" + actual + "bottom\n";
  std::vector<output_line> e = split_output(expected);
  std::vector<output_line> a = split_output(actual);
  EXPECT_EQ(2 * MAX_DIFF_CHANGES, check_edits(e, a));
}

}  // namespace

}  // namespace pilot::tester
