// A lesson edited as an editor edits it: ranges in sequence, in both encodings, the whole text
// at once; checked and read once per text, and not at all when too large.
#include "assist/lesson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::assist {
namespace {

text_change range_change(int64_t line, int64_t from, int64_t to, std::string text) {
  text_change c;
  c.has_range = true;
  c.start = {line, from};
  c.end = {line, to};
  c.text = std::move(text);
  return c;
}

TEST(Lesson, EditsInSequence) {
  for (position_encoding encoding : {position_encoding::utf16, position_encoding::utf8}) {
    SCOPED_TRACE(encoding_name(encoding));
    bool utf8 = encoding == position_encoding::utf8;
    lesson l("a lesson.pil");
    l.set_text("T:Café\nJ: *END\n");
    // Behind "é": character 6 in UTF-16, byte 7 in UTF-8.
    int64_t behind = utf8 ? 7 : 6;
    l.apply_changes({range_change(0, behind, behind, "!"), range_change(1, 4, 7, "FIN")}, encoding);
    EXPECT_EQ("T:Café!\nJ: *FIN\n", l.text());
    // Several changes apply one after the other, each to the text before it.
    l.apply_changes({range_change(2, 0, 0, "*FIN\n"), range_change(0, 0, 1, "t")}, encoding);
    EXPECT_EQ("t:Café!\nJ: *FIN\n*FIN\n", l.text());
    text_change whole;
    whole.text = "E:\n";
    l.apply_changes({whole}, encoding);
    EXPECT_EQ("E:\n", l.text());
    EXPECT_EQ(2u, l.lines().line_count());
  }
}

TEST(Lesson, CheckedAndReadOncePerText) {
  lesson l("x.pil");
  l.set_text("J: *GONE\n");
  const check::check_result& first = l.checked();
  ASSERT_EQ(1u, first.findings.size());
  EXPECT_EQ("x.pil", first.findings[0].file);
  EXPECT_EQ(&first, &l.checked());
  ASSERT_EQ(1u, l.mentions().size());
  // The rules change what is found.
  l.set_text("T:$X\n");
  EXPECT_EQ(1u, l.checked().findings.size());
  check::rule_set rules;
  ASSERT_TRUE(rules.set(check::rule_id::undefined_variable, false));
  l.set_rules(rules);
  EXPECT_TRUE(l.checked().findings.empty());
  l.set_text(std::string(MAX_LESSON_BYTES + 1, '\n'));
  EXPECT_TRUE(l.too_large());
  EXPECT_TRUE(l.checked().findings.empty());  // too large: not checked at all
  EXPECT_TRUE(l.mentions().empty());
}

}  // namespace
}  // namespace pilot::assist
