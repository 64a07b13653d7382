// The substring test of M:, against a plain search of every start; what a match tells the
// run's observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instr/handlers.h"
#include "state/test_run.h"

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

// What the observer was told of each match: "line:matched".
struct match_log : run_observer {
  std::vector<std::string> told;
  void line_run(line_no) override {}
  void condition_tested(line_no, bool) override {}
  void match_done(line_no line, bool matched) override {
    told.push_back(std::to_string(line) + (matched ? ":matched" : ":missed"));
  }
};

TEST(Match, TellsTheObserverWhetherAKeywordWasFound) {
  // What a learner's answer is graded by (pilot-test's records and results, SCORM's answers).
  struct told_case {
    const char* answer;
    const char* keywords;
    std::vector<std::string> told;
  };
  const told_case cases[] = {
      {"I think Paris", "Rome Paris", {"7:matched"}},  // the second keyword
      {"I think Paris", "Rome Lyon", {"7:missed"}},
      {"I think Paris", "$CITY", {"7:matched"}},  // the variable's text is the keyword
      {"", "Paris", {"7:missed"}},
      {"I think Paris", "$NONE", {}},  // reported, no match made
  };
  for (const told_case& c : cases) {
    SCOPED_TRACE(std::string(c.keywords) + " in '" + c.answer + "'");
    test_run t;
    match_log log;
    t.run.observer = &log;
    t.run.program.line_number = 7;
    t.set("$CITY", "Paris");
    std::string(c.answer).copy(t.run.answer, MAX_TEXT_CHARS);
    do_match(t.run, c.keywords);
    EXPECT_EQ(c.told, log.told);
  }
}

}  // namespace

}  // namespace pilot
