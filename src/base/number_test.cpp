// Numbers read from tokens and written as text.
#include "base/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace pilot {

namespace {

// Runs tables of texts and expected values through token_number, read_number_answer and
// format_decimal, with the row's text as the trace of a failure. The rows pin down the wrap into
// signed 16 bits, where reading stops or is refused, and the exact text written.
TEST(TokenNumber, LeadingDigitsReducedInto16Bits) {
  struct number_case {
    const char* text;
    int16_t want;
  };
  // The long run of nines is one less than a power of ten that 65536 divides, so it reduces to
  // 65535, which is -1 as a signed number.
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

TEST(ReadNumberAnswer, ASignAndDigitsOnly) {
  struct answer_case {
    const char* text;
    bool read;
    int16_t want;
  };
  // 70000 leaves 70000 - 65536 = 4464, and 32768 wraps to the same value as "-32768".
  const answer_case cases[] = {
      {"42", true, 42},        {"-7", true, -7},  {"007", true, 7},      {"", true, 0},
      {"-", true, 0},          {"-0", true, 0},   {"70000", true, 4464}, {"-32768", true, -32768},
      {"32768", true, -32768}, {" 54", false, 0}, {"5 ", false, 0},      {"+5", false, 0},
      {"--5", false, 0},       {"1.5", false, 0}, {"5-", false, 0},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at 0, which the refused rows expect back: a refusal leaves the value alone.
    int16_t value = 0;
    EXPECT_EQ(c.read, read_number_answer(c.text, value));
    EXPECT_EQ(c.want, value);
  }
}

TEST(FormatDecimal, SignAndDigitsOnly) {
  struct decimal_case {
    int64_t value;
    const char* want;
  };
  const decimal_case cases[] = {
      {0, "0"},
      {7, "7"},
      {-5, "-5"},
      {32767, "32767"},
      {-32768, "-32768"},
      // Each count of digits, at its edges.
      {9, "9"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {-101, "-101"},
      {999, "999"},
      {1000, "1000"},
      {9999, "9999"},
      {10000, "10000"},
      {-10009, "-10009"},
      {99999, "99999"},
      {100000, "100000"},
      {1000000007, "1000000007"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const decimal_case& c : cases) {
    // INT64_MIN fills this exactly: a sign, 19 digits and the terminator make 21.
    char text[DECIMAL_CHARS];
    SCOPED_TRACE(c.want);
    EXPECT_EQ(std::strlen(c.want), format_decimal(c.value, text));
    EXPECT_STREQ(c.want, text);
  }
}

}  // namespace

}  // namespace pilot
