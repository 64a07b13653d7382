// Arithmetic expressions evaluated in-process: values, the per-line error latch, and the
// fatal division by zero.
#include "lang/eval.h"

#include <gtest/gtest.h>

#include <string>

#include "state/test_run.h"

namespace pilot {

namespace {

struct expression_case {
  const char* text;
  int16_t value;       // checked only when no error is wanted
  const char* report;  // what the evaluation prints; "" for nothing
};

// An expression error spoils the value but leaves the run going. In "$X+#B" the text variable is
// reported and the undefined #B after it is not, and in "$X/0" the earlier error keeps the zero
// divisor from becoming fatal.
TEST(Eval, ValuesAndFirstErrorOfTheLine) {
  // Every step is cut to sixteen bits and division drops the fraction: 100/7*7 is 14*7 = 98, -7/2
  // is -3, and 256*256 = 65536 wraps to 0.
  const expression_case cases[] = {
      {"2+3*4", 14, ""},
      {"(2+3)*4", 20, ""},
      {"10-4-3", 3, ""},
      {"100/7*7", 98, ""},
      {"8/2/2", 2, ""},
      {"-7/2", -3, ""},
      {"7/-2", -3, ""},
      {"#A+1", 42, ""},
      {"32767+1", -32768, ""},
      {"-32768-1", 32767, ""},
      {"256*256", 0, ""},
      {"-32768/-1", -32768, ""},
      {"12abc+1", 13, ""},
      {")", 0, ""},
      {"-#A", 0, ""},
      {"-65535", 1, ""},
      {"", 0, "** Error: Badly formed expression on line 3\n"},
      {"1 2", 0, "** Error: Badly formed expression: parenthesis on line 3\n"},
      {"(1+2", 0, "** Error: Badly formed expression: parenthesis on line 3\n"},
      {"(1 2)", 0, "** Error: Badly formed expression on line 3\n"},
      {"-(1)", 0, "** Error: Badly formed expression: parenthesis on line 3\n"},
      {"+3", 0, "** Error: Badly formed expression: parenthesis on line 3\n"},
      {"5-", 0, "** Error: Badly formed expression on line 3\n"},
      {"$X+1", 0, "** Error: String variable in numerical expression on line 3\n"},
      {"#B*2", 0, "** Error: Undefined variable: '#B' on line 3\n"},
      {"$X+#B", 0, "** Error: String variable in numerical expression on line 3\n"},
      {"$X/0", 0, "** Error: String variable in numerical expression on line 3\n"},
  };
  for (const expression_case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new run for each row, because the error count and the printed text both pile up in it and
    // would spoil the rows that follow.
    test_run t;
    t.set("#A", "41", 41);
    t.run.program.line_number = 3;
    scanner s{c.text};
    int16_t value = eval_expression(t.run, s);
    EXPECT_EQ(c.report, t.printed());
    EXPECT_EQ(c.report[0] == '\0', value_usable(t.run));
    // After an error the value means nothing, so it is compared only in rows that print nothing.
    if (c.report[0] == '\0') {
      EXPECT_EQ(c.value, value);
    }
    EXPECT_FALSE(t.run.stopped());
  }
}

// The long name sits inside parentheses and behind a "+", so the stop has to come back through
// every nested level. Its report shows just the first 19 characters of the word.
TEST(Eval, FatalErrorsStopTheRun) {
  const struct {
    const char* text;
    const char* report;
  } cases[] = {
      {"5/0", "** FATAL Error: Attempt to divide by zero!\n"},
      {"1+(2*abcdefghijklmnopqrstuvwxyz)", "** FATAL Error: Name 'abcdefghijklmnopqrs' too long\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test_run t;
    scanner s{c.text};
    eval_expression(t.run, s);
    EXPECT_EQ(c.report, t.printed());
    EXPECT_EQ(run_stop::failed, t.run.stop);
    EXPECT_FALSE(value_usable(t.run));
  }
}

// The two tokens "#N" and "=" are taken first, so evaluation begins at the 6. #N is never looked
// up and need not exist.
TEST(Eval, ContinuesFromTheScannersPlace) {
  test_run t;
  scanner s{"#N = 6*7"};
  next_token(s);
  next_token(s);
  EXPECT_EQ(42, eval_expression(t.run, s));
  EXPECT_TRUE(value_usable(t.run));
}

}  // namespace

}  // namespace pilot
