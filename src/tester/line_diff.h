// src/tester/line_diff.h: the lines of two outputs matched up, the fewest changes first.
#ifndef PILOT_TESTER_LINE_DIFF_H
#define PILOT_TESTER_LINE_DIFF_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace pilot::tester {

// Past this many changed lines the diff gives up looking for the fewest and shows the rest of
// both texts as changed: the texts have little in common by then.
constexpr size_t MAX_DIFF_CHANGES = 1000;

// One line of an output; the last one may lack its line feed.
struct output_line {
  std::string_view text;  // without the line feed
  bool line_feed = true;
  bool operator==(const output_line& other) const {
    return text == other.text && line_feed == other.line_feed;
  }
};

std::vector<output_line> split_output(std::string_view text);

enum class edit_op {
  same,      // in both
  expected,  // only in the expected output
  actual,    // only in the actual output
};

struct line_edit {
  edit_op op = edit_op::same;
  size_t expected = 0;  // the line of the expected output it stands at
  size_t actual = 0;    // the line of the actual output it stands at
};

// The expected lines turned into the actual ones; a line that is only in one of them comes
// with the place it stands at in the other. Lines only expected come before lines only actual.
std::vector<line_edit> diff_lines(const std::vector<output_line>& expected,
                                  const std::vector<output_line>& actual);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_LINE_DIFF_H
