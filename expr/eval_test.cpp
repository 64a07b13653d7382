// The number a token stands for in an expression.
#include "expr/eval.h"

#include <gtest/gtest.h>

namespace {

// Runs token_number over a table of texts: digits count up to the first other character, none give
// 0, and larger values wrap at 65536, so 65535 becomes -1.
struct number_case {
  const char* text;
  int16_t want;
};

TEST(TokenNumber, LeadingDigitsReducedInto16Bits) {
  const number_case cases[] = {
      {"12", 12},    {"007", 7},   {"12abc", 12},    {"1.9", 1},
      {"abc", 0},    {")", 0},     {"32767", 32767}, {"32768", -32768},
      {"65535", -1}, {"65536", 0}, {"", 0},          {"99999999999999999", -1},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, token_number(c.text));
  }
}

}  // namespace
