// Token scanning: how texts are cut, and the scanner's positions.
#include "expr/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"

namespace {

// Copies each token into a string at once, because the scanner reuses one buffer for them all.
// Stops at the first null, so text behind an end character never shows up.
std::vector<std::string> all_tokens(const char* text) {
  std::vector<std::string> tokens;
  scan_pos = 0;
  while (const char* t = next_token(text)) tokens.push_back(t);
  return tokens;
}

struct scan_case {
  const char* text;
  std::vector<std::string> want;
};

TEST(Scanner, CutsWholeTexts) {
  const scan_case cases[] = {
      {"  #A = #B+12", {"#A", "=", "#B", "+", "12"}},
      {"(#A>5):Well done", {"(", "#A", ">", "5", ")", ":Well", "done"}},
      {"a<=b", {"a", "<=", "b"}},
      {"a==b", {"a", "=", "=", "b"}},
      {"a<<=b", {"a", "<", "<=", "b"}},
      {"<=>", {"<=", ">"}},
      {"=<><", {"=<", "><"}},
      {"1.5*x2", {"1.5", "*", "x2"}},
      {"yes,no maybe", {"yes,no", "maybe"}},
      {"-5", {"-", "5"}},
      {": x", {":", "x"}},
      {"5\r7", {"5"}},
      {"5\n7", {"5"}},
      {"\t \t", {}},
      {"\x80\xff+\x01", {"\x80\xff", "+", "\x01"}},
  };
  for (const scan_case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from fresh globals, so nothing left by the one before can affect it.
    reset_state();
    EXPECT_EQ(c.want, all_tokens(c.text));
  }
}

TEST(Scanner, PositionsAndPushBack) {
  reset_state();
  const char* text = "   12";
  scan_pos = 0;
  ASSERT_STREQ("12", next_token(text));
  // Three blanks are skipped before the token starts at 3; its two characters leave scan_pos at 5.
  EXPECT_EQ(3, token_start);
  EXPECT_EQ(5, scan_pos);
  scan_pos = token_start;
  EXPECT_STREQ("12", next_token(text));
  EXPECT_EQ(nullptr, next_token(text));
  EXPECT_EQ(5, token_start);  // the end character that stopped the call
  EXPECT_EQ(nullptr, next_token(text));
  EXPECT_EQ(5, scan_pos);
}

// The longest word accepted: the "+" ends it before a twentieth character can be counted.
TEST(Scanner, NineteenCharacterWordIsWhole) {
  reset_state();
  scan_pos = 0;
  EXPECT_STREQ("abcdefghijklmnopqrs", next_token("abcdefghijklmnopqrs+"));
}

// The word has twenty characters with its colon, so the last "!" is dropped from the token but
// still consumed. Otherwise the second call would return "!" instead of "x".
TEST(Scanner, ColonWordInConditionIsNeverTooLong) {
  reset_state();
  const char* text = ":Congratulations!!!! x";
  scan_pos = 0;
  EXPECT_STREQ(":Congratulations!!!", next_condition_token(text));
  EXPECT_STREQ("x", next_condition_token(text));
}

// One character over the limit. The statement runs in a child process, so ending the run there
// leaves the test program alive.
TEST(ScannerDeathTest, TwentyCharacterWordEndsTheRun) {
  EXPECT_EXIT(
      {
        reset_state();
        scan_pos = 0;
        next_token("abcdefghijklmnopqrst");
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
