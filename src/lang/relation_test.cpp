// Relational conditions: how a condition text is split and what it gives.
#include "lang/relation.h"

#include <gtest/gtest.h>

#include "state/test_run.h"

namespace pilot {

namespace {

struct relation_case {
  const char* condition;
  const char* left;
  const char* op;
  const char* right;
  // 0 stands both for a condition that does not hold and for one that was reported; the report
  // tells them apart.
  int result;
  const char* report;
};

TEST(Relation, SplitsAndCompares) {
  // #A is 9 throughout. "(1 2 > 3)" loses its blank and compares 12 with 3. The right text gives
  // up its last character whatever it is, so "(#A>55 :x" compares 9 with 5 and holds.
  const relation_case cases[] = {
      {"(#A+1 >= 10):x", "#A+1", ">=", "10", 1, ""},
      {"(#A):x", "#A", "", "", 1, ""},
      {"(#A - 9):x", "#A-9", "", "", 0, ""},
      {"(#A <> 9):x", "#A", "<>", "9", 0, ""},
      {"(#A =< 10):x", "#A", "=<", "10", 0, ""},
      {"(#A>-5):x", "#A", ">", "-5", 1, ""},
      {"(5 < (#A+1)*2):x", "5", "<", "(#A+1)*2", 1, ""},
      {"(1 2 > 3):x", "12", ">", "3", 1, ""},
      {"(#A>55 :x", "#A", ">", "5", 1, ""},
      {"(#A=1):Congratulations!!!!!", "#A", "=", "1", 0, ""},
      {"(#A == 9):x", "#A", "=", "=9", 0,
       "** Error: Badly formed expression: parenthesis on line 1\n"},
      {"(#A >< 9):x", "#A", "><", "9", 0, "** Error: Bad relational operator: '><' on line 1\n"},
      {"((#A+1)>5):x", "", "", "", 0, "** Error: Badly formed expression on line 1\n"},
      {"(#A > ):x", "#A", ">", "", 0, "** Error: Badly formed expression on line 1\n"},
      {"($S = 1):x", "$S", "=", "1", 0,
       "** Error: String variable in numerical expression on line 1\n"},
  };
  for (const relation_case& c : cases) {
    SCOPED_TRACE(c.condition);
    test_run t;
    t.set("#A", "9", 9);
    t.run.program.line_number = 1;
    std::string left, op, right;
    // The split succeeds even in the rows that want a report: those errors lie in a side or in the
    // operator, and only eval_relation finds them.
    ASSERT_TRUE(split_relation(t.run, c.condition, left, op, right));
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(c.op, op);
    EXPECT_EQ(c.right, right);
    EXPECT_EQ(c.result, eval_relation(t.run, c.condition));
    EXPECT_EQ(c.report, t.printed());
  }
}

// A failed split is reported without being counted as an expression error, so value_usable would
// not reveal it and the 0 looks like a condition that does not hold.
TEST(Relation, TextsThatCannotBeSplit) {
  for (const char* condition : {"(#A>5:x", "(", "(#A 5 :x", "(#A 5"}) {
    SCOPED_TRACE(condition);
    test_run t;
    t.set("#A", "9", 9);
    t.run.program.line_number = 4;
    EXPECT_EQ(0, eval_relation(t.run, condition));
    EXPECT_EQ("** Error: Bad relational expression on line 4\n", t.printed());
    EXPECT_EQ(0, t.run.expr_errors);  // not a latched error
  }
}

// 32767 + 1 wraps to -32768 before the comparison, so the condition fails; in a wider type 32768 >
// 0 would hold.
TEST(Relation, SignedComparison) {
  test_run t;
  t.set("#A", "32767", 32767);
  EXPECT_EQ(0, eval_relation(t.run, "(#A+1 > 0):x"));
}

}  // namespace

}  // namespace pilot
