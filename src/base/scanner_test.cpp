// Token scanning: how texts are cut, and the scanner's positions.
#include "base/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot {

namespace {

// The tests cut short texts with next_token and next_condition_token and compare the tokens, then
// look at the scanner's own fields for places, push-back and words that are too long. all_tokens
// copies each token into a string at once, because the returned pointer leads into the scanner's
// buffer, which the next scan overwrites. It stops at the first null, which an overlong word gives
// as well as the end.
std::vector<std::string> all_tokens(const char* text) {
  std::vector<std::string> tokens;
  scanner s{text};
  while (const char* t = next_token(s)) tokens.push_back(t);
  return tokens;
}

struct scan_case {
  const char* text;
  std::vector<std::string> want;
};

TEST(Scanner, CutsWholeTexts) {
  // In "a<<=b" the first "<" meets an equal character and stands alone; the second meets "=" and
  // pairs with it. "<=>" pairs from the left, leaving ">" over.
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
    EXPECT_EQ(c.want, all_tokens(c.text));
  }
}

TEST(Scanner, PositionsAndPushBack) {
  scanner s{"   12"};
  ASSERT_STREQ("12", next_token(s));
  EXPECT_EQ(3, s.start);
  EXPECT_EQ(5, s.pos);
  // Sets pos back to 3, where the kept token began, so the next call returns it from the buffer
  // and moves pos to 5 without scanning.
  push_back(s);
  EXPECT_STREQ("12", next_token(s));
  EXPECT_EQ(nullptr, next_token(s));
  EXPECT_EQ(5, s.start);  // the end character that stopped the call
  // The end was remembered at 5 too, so this call answers null from the record and stays there.
  EXPECT_EQ(nullptr, next_token(s));
  EXPECT_EQ(5, s.pos);
  EXPECT_FALSE(s.too_long);
}

TEST(Scanner, WordsOfNineteenAndTwenty) {
  // Nineteen letters, a to s, just fit; the "+" ends the word.
  scanner whole{"abcdefghijklmnopqrs+"};
  EXPECT_STREQ("abcdefghijklmnopqrs", next_token(whole));
  EXPECT_FALSE(whole.too_long);

  scanner cut{"abcdefghijklmnopqrst"};
  // Null alone could also mean the end of the text; too_long tells the two apart.
  EXPECT_EQ(nullptr, next_token(cut));
  EXPECT_TRUE(cut.too_long);
  EXPECT_STREQ("abcdefghijklmnopqrs", cut.token);  // what the report quotes
}

TEST(Scanner, ColonWordInConditionIsNeverTooLong) {
  // The word has 20 characters and the token keeps 19, but pos moves behind the whole word, so the
  // next token is "x" and not the last "!".
  scanner s{":Congratulations!!!! x"};
  EXPECT_STREQ(":Congratulations!!!", next_condition_token(s));
  EXPECT_STREQ("x", next_condition_token(s));
  // Also 20 characters, but without a leading colon the limit holds in conditions too.
  scanner plain{"Congratulations!!!!! x"};
  EXPECT_EQ(nullptr, next_condition_token(plain));
  EXPECT_TRUE(plain.too_long);
}

TEST(Scanner, TwoScannersKeepTheirOwnPlaces) {
  scanner a{"1 2 3"}, b{"x y"};
  EXPECT_STREQ("1", next_token(a));
  EXPECT_STREQ("x", next_token(b));
  EXPECT_STREQ("2", next_token(a));
  EXPECT_STREQ("y", next_token(b));
}

}  // namespace

}  // namespace pilot
