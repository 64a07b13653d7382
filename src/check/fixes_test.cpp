// Fixes applied round after round and the diff of the change: a line a fix breaks in two and
// changed again in a later round, lines far apart in hunks of their own, a last line with no
// line end; and "fix all" as the editors ask for it, held to the line limit like --fix.
#include "check/fixes.h"

#include <gtest/gtest.h>

#include <string>

#include "check/warning_option.h"

namespace pilot::check {
namespace {

TEST(FixedLesson, RoundsAndTheirDiff) {
  std::string lesson;
  for (int i = 0; i < 20; i++) lesson += "T:line " + std::to_string(i) + "\n";
  lesson.replace(lesson.find("T:line 2\n"), 9, "*A T:two\n");
  lesson.replace(lesson.find("T:line 9\n"), 9, "Ty:nine\n");
  lesson.replace(lesson.find("T:line 10\n"), 10, "M: yes,\n");
  lesson.replace(lesson.find("T:line 19\n"), 10, "Tn:last");
  fixed_lesson fixed(lesson);
  int rounds = 0;
  while (fixed.check_and_apply("l.pil", check_options())) rounds++;
  EXPECT_EQ(2, rounds);  // the comma, then the keyword's cases
  EXPECT_EQ(5u, fixed.applied().size());
  EXPECT_EQ("inserted ` Yes YES`", fixed.change_of(fixed.applied()[4]));
  EXPECT_EQ(
      "--- l.pil\n+++ l.pil\n"
      "@@ -1,14 +1,15 @@\n T:line 0\n T:line 1\n-*A T:two\n+*A\n+T:two\n T:line 3\n T:line 4\n"
      " T:line 5\n T:line 6\n T:line 7\n T:line 8\n-Ty:nine\n-M: yes,\n+TY:nine\n"
      "+M: yes Yes YES\n T:line 11\n T:line 12\n T:line 13\n"
      "@@ -17,4 +18,4 @@\n T:line 16\n T:line 17\n T:line 18\n-Tn:last\n"
      "\\ No newline at end of file\n+TN:last\n\\ No newline at end of file\n",
      fixed.unified_diff("l.pil"));
}

TEST(FixedLesson, FixAllKeepsEveryLineWithinTheLimit) {
  check_options options;
  std::string error;
  ASSERT_TRUE(apply_warning_option(options.rules, "keyword-upper-case", error));
  // Each fix fits the line alone; together they would make it 255 characters.
  std::string lesson = "A:\nM: a Rome rome" + std::string(234, ' ') + "\nTY:Right.\n";
  fixing f = fix_rounds("l.pil", lesson, options, check_lesson("l.pil", lesson, options));
  EXPECT_EQ("A:\nM: a A Rome rome" + std::string(234, ' ') + "\nTY:Right.\n", f.lesson.bytes());
  EXPECT_EQ(1u, f.applied.size());
}

}  // namespace
}  // namespace pilot::check
