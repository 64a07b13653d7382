// The parts of the guide that tools show: every rule's explanation, every instruction's and
// conditioner's line.
#include "check/guide.h"

#include <gtest/gtest.h>

#include <string>

#include "base/statement.h"

namespace {

using namespace pilot::check;

TEST(Guide, EveryRuleIsExplainedWithAnExample) {
  // Goes by the rules' numbers, so a rule added without a section in the guide fails here, with
  // its name in the trace.
  for (int i = 0; i < RULE_COUNT; i++) {
    rule_id id = static_cast<rule_id>(i);
    SCOPED_TRACE(rule_of(id).name);
    rule_guide guide = explain_rule(id);
    EXPECT_FALSE(guide.explanation.empty());
    // No fence may be left in the prose: the explanation stops before the opening line of the
    // example.
    EXPECT_EQ(std::string::npos, guide.explanation.find("```"));
    EXPECT_NE('\n', guide.explanation.back());
  }
  rule_guide label = explain_rule(rule_id::label_not_found);
  EXPECT_EQ(0u, label.explanation.find("`J:` and `U:` name a label by the text after the colon"));
  // The example keeps its inner newlines but neither its fences nor a newline at the end.
  EXPECT_EQ("J:*END\nT:skipped\n*END\nT:The end.", label.example);
  // `count` is no rule, and gives an empty explanation.
  EXPECT_TRUE(explain_rule(rule_id::count).explanation.empty());
}

TEST(Guide, InstructionsAndConditionersInOneLine) {
  EXPECT_EQ("`T:text`: types the text, with variable references replaced",
            instruction_summary('T'));
  EXPECT_EQ("`J: *LABEL`: jumps to a label line", instruction_summary('J'));
  EXPECT_EQ("`*LABEL`: a label line: marks a place to jump to", instruction_summary('*'));
  // The guide's table has a line for each letter of the statement cut, and for no other.
  for (int c = 1; c < 128; c++) {
    char letter = static_cast<char>(c);
    SCOPED_TRACE(letter);
    // These two have a row in the table but are added here by hand, next to the letters from
    // STATEMENT_LETTERS.
    bool listed = letter == '*' || letter == ':';
    for (const pilot::statement_letter& l : pilot::STATEMENT_LETTERS)
      listed = listed || l.letter == letter;
    // Compares both ways: a letter without a row fails, and so does a row for a character that is
    // not listed.
    EXPECT_EQ(listed, !instruction_summary(letter).empty());
    EXPECT_EQ(std::string::npos, instruction_summary(letter).find('\n'));
  }
  EXPECT_EQ("`Y`, as in `TY:`: the instruction is carried out when the last `M:` found a keyword",
            conditioner_summary('Y'));
  EXPECT_NE("", conditioner_summary('N'));
  EXPECT_NE("", conditioner_summary('('));
  // Conditioners are matched in upper case only.
  EXPECT_EQ("", conditioner_summary('y'));
}

}  // namespace
