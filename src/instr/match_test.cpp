// The substring test of M:, against a plain search of every start.
#include <gtest/gtest.h>

#include <string>

#include "instr/handlers.h"

namespace pilot {

namespace {

// Checks contains_text against a plain reference search over a table of pairs, so no expected
// result is written down: the two only have to agree.
int contains_by_every_start(const std::string& text, const std::string& keyword) {
  if (keyword.empty()) return 0;
  // Adding the sizes, not subtracting them, keeps a longer keyword out: "abcd" in "abc" asks 0 + 4
  // <= 3 and no round runs, where 3 - 4 would wrap.
  for (size_t at = 0; at + keyword.size() <= text.size(); at++) {
    if (text.compare(at, keyword.size(), keyword) == 0) return 1;
  }
  return 0;
}

TEST(Match, ContainsTextAsEveryStartWouldFindIt) {
  // 255 characters, the longest keyword that still gets its table on the stack.
  const std::string long_near_miss = std::string(254, 'a') + "b";
  struct contains_case {
    std::string text;
    std::string keyword;
  };
  const contains_case cases[] = {
      {"I know", "no"},
      {"Yes", "yes"},
      {"", "x"},
      {"abc", ""},
      {"", ""},
      {"aaab", "aab"},
      {"abaabab", "abab"},
      {"abababc", "ababc"},
      {"aabaabaaab", "aabaaab"},
      {"abc", "abcd"},
      {"abc", "abc"},
      {"xabc", "c"},
      {long_near_miss, std::string(19, 'a') + "b"},
      {long_near_miss, std::string(19, 'a') + "c"},
      {long_near_miss, long_near_miss},
      {"\xe9t\xe9", "t\xe9"},
  };
  for (const contains_case& c : cases) {
    SCOPED_TRACE("'" + c.keyword + "' in '" + c.text + "'");
    EXPECT_EQ(contains_by_every_start(c.text, c.keyword),
              contains_text(c.text.c_str(), c.keyword.c_str()));
  }
}

}  // namespace

}  // namespace pilot
