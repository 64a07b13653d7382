// Plans of plain expressions and relations: each gives the evaluator's own value, and every
// expression that may report anything is refused.
#include "lang/expr_plan.h"

#include <gtest/gtest.h>

#include "lang/eval.h"
#include "lang/relation.h"
#include "state/test_run.h"

namespace pilot {

namespace {

TEST(ExprPlan, GivesTheEvaluatorsValue) {
  // Every step wraps to sixteen bits: with #A at 41, 300*300/7-#A goes from 90000 to 24464, then
  // 3494, then 3453. The chain from 1 to 8 has exactly MAX_PLANNED_FACTORS factors.
  const char* const planned[] = {
      "2+3*4",
      "10-4-3",
      "100/7*7",
      "8/2/2",
      "#A+1",
      "#A * #A",
      "32767+1",
      "256*256",
      "12abc+1",
      "7",
      "#A-50/7*3+2",
      "1-2-3-4-5-6-7-8",
      "300*300/7-#A",
      "0/5",
      // Sums and differences of two, which are worked out apart: wrapped as the evaluator wraps.
      "#A+32767",
      "32767+#A",
      "#A-32767",
      "0-32767-#A",
      "1-#A",
      "#A-#A",
      "30000+30000",
  };
  for (const char* text : planned) {
    SCOPED_TRACE(text);
    test_run t;
    t.set("#A", "41", 41);
    scanner planning{text};
    expr_plan plan;
    // A refused plan holds only the factors cut before the refusal, so its value would mean
    // nothing; the assert ends the test first.
    ASSERT_TRUE(plan_expression(t.run.symbols, planning, plan));
    // Planning moved its own scanner, so the evaluator starts from a fresh one.
    scanner evaluating{text};
    int16_t expected = eval_expression(t.run, evaluating);
    int16_t value = 0;
    ASSERT_TRUE(run_expr_plan(plan, value));
    EXPECT_EQ(expected, value);
    EXPECT_EQ("", t.printed());
  }
}

TEST(ExprPlan, RefusesWhatMayReport) {
  // "5-" ends where a factor is due, #B was never set, and the last text has nine factors, one
  // more than a plan holds.
  const char* const refused[] = {
      "",
      "(1+2)",
      "-3",
      "-#A",
      "$X+1",
      "#B*2",
      "1 2",
      "5-",
      ")",
      "+3",
      "1+abcdefghijklmnopqrstuvwxyz",
      "1+2+3+4+5+6+7+8+9",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    test_run t;
    t.set("#A", "41", 41);
    scanner s{text};
    expr_plan plan;
    EXPECT_FALSE(plan_expression(t.run.symbols, s, plan));
    // A refusal stays silent because the caller then evaluates the text, which does the reporting.
    EXPECT_EQ("", t.printed());
    EXPECT_FALSE(t.run.stopped());
  }
}

TEST(ExprPlan, APlanMadeAgainKeepsNothingOfTheOldOne) {
  test_run t;
  t.set("#A", "41", 41);
  expr_plan plan;
  scanner first{"#A * 2 + #A"};
  ASSERT_TRUE(plan_expression(t.run.symbols, first, plan));
  // The first plan left #A in slot 0, and a variable wins over a number: unless the slot is
  // cleared, this would give 41 - 2 = 39.
  scanner second{"7 - 2"};
  ASSERT_TRUE(plan_expression(t.run.symbols, second, plan));
  int16_t value = 0;
  ASSERT_TRUE(run_expr_plan(plan, value));
  EXPECT_EQ(5, value);
}

TEST(ExprPlan, DivisionByZeroIsLeftToTheText) {
  test_run t;
  t.set("#Z", "0", 0);
  scanner s{"10 / #Z"};
  expr_plan plan;
  // Planning succeeds because #Z exists; its number is read only when the plan runs.
  ASSERT_TRUE(plan_expression(t.run.symbols, s, plan));
  int16_t value = 0;
  EXPECT_FALSE(run_expr_plan(plan, value));
}

TEST(RelationPlan, HoldsAsTheRelationDoes) {
  const char* const planned[] = {
      "(#A < 42):", "(#A<41):",    "(#A <= 41):", "(#A >= 42):",       "(#A > 40):",  "(#A <> 41):",
      "(#A = 41):", "(#A =< 41):", "(#A => 40):", "(#A+1 = 2*21) : x", "(# A = 41):",
  };
  for (const char* text : planned) {
    SCOPED_TRACE(text);
    test_run t;
    t.set("#A", "41", 41);
    relation_plan plan;
    ASSERT_TRUE(plan_relation(t.run, text, plan));
    // Neither outcome of a relation, so a plan that never sets it cannot pass.
    int holds = -1;
    ASSERT_TRUE(run_relation_plan(plan, holds));
    EXPECT_EQ(eval_relation(t.run, text), holds);
    EXPECT_EQ("", t.printed());
  }
}

TEST(RelationPlan, RefusesWhatMayReport) {
  // Among these are a missing comparison, a missing closing parenthesis, an unset variable and a
  // parenthesised side.
  const char* const refused[] = {
      "(#A)",
      "(#A >< 1):",
      "(#A < 1",
      "(#B < 1):",
      "(#A < (1)):",
      "(#A : 1):",
      "(abcdefghijklmnopqrstuvwxyz < 1):",
      "(#A == 1):",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    test_run t;
    t.set("#A", "41", 41);
    relation_plan plan;
    EXPECT_FALSE(plan_relation(t.run, text, plan));
    EXPECT_EQ("", t.printed());
    EXPECT_FALSE(t.run.stopped());
  }
}

}  // namespace

}  // namespace pilot
