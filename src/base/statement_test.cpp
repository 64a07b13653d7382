// The statement cut that the dispatcher and the checker share, and the split of a relation.
#include "base/statement.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/relation_text.h"

namespace pilot {

namespace {

// The tests compare tables of lines and relations with the parts expected of them. The first group
// checks how read_statement cuts a line and how jump_label_name shortens a jump's text; the second
// checks how split_relation_text splits a condition and records places in it, and how an
// operator's text is decoded and then applied to numbers.
TEST(Statement, KindLetterOperandAndConditioner) {
  struct statement_case {
    const char* line;
    statement_kind kind;
    char letter;
    const char* operand;
    const char* text;
    bool has_colon;
    conditioner_kind conditioner;
  };
  using k = statement_kind;
  using c = conditioner_kind;
  // Only the operand's first character makes a conditioner, and its case counts: "TYPE:x" gives
  // yes, while "Ty:x" and "T Y:x" give none. Without a colon even "TY no colon" has none, and the
  // whole operand is the text. In "T(#A>1):a:b" the first colon cuts, so the second stays in the
  // text.
  const statement_case cases[] = {
      {"T:Hello", k::instruction, 'T', ":Hello", "Hello", true, c::none},
      {"  t:x", k::instruction, 'T', ":x", "x", true, c::none},
      {"TY:x", k::instruction, 'T', "Y:x", "x", true, c::yes},
      {"JN: *L", k::instruction, 'J', "N: *L", " *L", true, c::no},
      {"T(#A>1):a:b", k::instruction, 'T', "(#A>1):a:b", "a:b", true, c::relation},
      {"Ty:x", k::instruction, 'T', "y:x", "x", true, c::none},
      {"T Y:x", k::instruction, 'T', " Y:x", "x", true, c::none},
      {"TYPE:x", k::instruction, 'T', "YPE:x", "x", true, c::yes},
      {"TY no colon", k::instruction, 'T', "Y no colon", "Y no colon", false, c::none},
      {"Remark", k::remark, 'R', "emark", nullptr, false, c::none},
      {" *LOOP", k::label, '*', "LOOP", nullptr, false, c::none},
      {"\t:more", k::continuation, ':', "more", nullptr, false, c::none},
      {"   ", k::unknown, '\0', "", nullptr, false, c::none},
      {"5 apples", k::unknown, '5', " apples", nullptr, false, c::none},
      {"", k::empty, '\0', "", nullptr, false, c::none},
  };
  for (const statement_case& t : cases) {
    SCOPED_TRACE(t.line);
    statement st = read_statement(t.line);
    EXPECT_EQ(t.kind, st.kind);
    EXPECT_EQ(t.letter, st.letter);
    EXPECT_STREQ(t.operand, st.operand);
    // A null text marks the kinds whose operand is not cut, so there are no parts to compare.
    if (t.text == nullptr) continue;
    EXPECT_STREQ(t.text, st.parts.text);
    EXPECT_EQ(t.has_colon, st.parts.has_colon);
    EXPECT_EQ(t.conditioner, st.parts.conditioner);
  }
}

TEST(Statement, JumpLabelName) {
  EXPECT_STREQ("*LOOP", jump_label_name(" *LOOP"));
  EXPECT_STREQ("LOOP", jump_label_name("*LOOP"));
  // Exactly one character goes, whatever it is; the second blank and the trailing one stay in the
  // name.
  EXPECT_STREQ(" *LOOP ", jump_label_name("  *LOOP "));
  // An empty text is returned as it is, since a step forward would pass its end. The single blank
  // below does step, onto the NUL.
  EXPECT_STREQ("", jump_label_name(""));
  EXPECT_STREQ("", jump_label_name(" "));
}

TEST(RelationText, SplitsWithPlaces) {
  relation_split split;
  // Places count from 0 in this text, blanks included, although the parts are kept without blanks.
  // So "#A+1" comes from 1, 2, 4 and 6, the two digits of "10" from 11 and 13, and the operator
  // starts at 8.
  const char* condition = "(#A + 1 >= 1 0):x";
  ASSERT_EQ(0, split_relation_text(condition, split, true));
  EXPECT_EQ("#A+1", split.left);
  EXPECT_EQ(">=", split.op);
  EXPECT_EQ("10", split.right);
  EXPECT_EQ(8, split.op_at);
  EXPECT_EQ((std::vector<int>{1, 2, 4, 6}), split.left_at);
  EXPECT_EQ((std::vector<int>{11, 13}), split.right_at);
  // The closing parenthesis is at 14 and the colon at 15.
  EXPECT_EQ(14, split.dropped_at);
  EXPECT_EQ(15, split.right_end_at);

  ASSERT_EQ(0, split_relation_text("(#N):x", split));
  // A condition without an operator is no error. The split held ">=" from the call before, so this
  // also shows that op is cleared.
  EXPECT_TRUE(split.op.empty());
  EXPECT_EQ(3, split.left_end_at);
  EXPECT_EQ(ERR_BAD_RELATION, split_relation_text("(#A>5:x", split));
  // The name has 20 letters; the first 19 are kept for the report, and it begins at 1, right
  // behind the parenthesis.
  EXPECT_EQ(ERR_NAME_TOO_LONG, split_relation_text("(abcdefghijklmnopqrst > 1):x", split));
  EXPECT_STREQ("abcdefghijklmnopqrs", split.long_word);
  EXPECT_EQ(1, split.long_word_at);
  // The text behind the colon is longer than a token may be, yet it does not make the condition
  // fail.
  EXPECT_EQ(0, split_relation_text("(#A=1):Congratulations!!!!!", split));
}

TEST(RelationText, OperatorsAndWhatTheyTest) {
  using op = relation_op;
  struct op_case {
    const char* text;
    op decoded;
    bool holds_1_2, holds_2_2;  // 1 op 2, 2 op 2
  };
  // The order of the characters matters: "<=" holds for 1 and 2, but "=<" is decoded as plain
  // equality and does not. An unknown operator holds for neither pair.
  const op_case cases[] = {
      {"=", op::equal, false, true},      {"=<", op::equal, false, true},
      {"=>", op::equal, false, true},     {"<", op::less, true, false},
      {"<=", op::less_equal, true, true}, {"<>", op::unequal, true, false},
      {">", op::greater, false, false},   {">=", op::greater_equal, false, true},
      {"><", op::unknown, false, false},  {":x", op::unknown, false, false},
      {"", op::unknown, false, false},
  };
  for (const op_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.decoded, decode_relation_op(c.text));
    EXPECT_EQ(c.holds_1_2, relation_holds(c.decoded, 1, 2));
    // The equal pair tells ">=" from ">" and "<=" from "<", which the pair 1 and 2 cannot.
    EXPECT_EQ(c.holds_2_2, relation_holds(c.decoded, 2, 2));
  }
}

}  // namespace

}  // namespace pilot
