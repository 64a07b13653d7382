// Definitions, references, the uses of a name marked, and the outline, on a lesson of a
// question and a routine.
#include "assist/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/test_places.h"

namespace pilot::assist {
namespace {

std::vector<std::string> shown_all(const std::vector<text_range>& ranges) {
  std::vector<std::string> out;
  for (const text_range& r : ranges) out.push_back(shown(r));
  return out;
}

lesson question() {
  lesson l("question.pil");
  l.set_text(
      "R: A question\n*QUESTION\nC: #TRIES = #TRIES + 1\nA:\nM: Paris\nJY: *RIGHT\n"
      "J(#TRIES < 3): *QUESTION\n*RIGHT\nT:Right after #TRIES tries.\nU: *SCORE\nE:\n*SCORE\n"
      "T:#TRIES\nE:\n");
  return l;
}

TEST(Navigation, DefinitionsReferencesAndHighlights) {
  lesson l = question();
  auto u = position_encoding::utf16;
  // From the J(...) to its label line; from #TRIES to the C: that creates it.
  EXPECT_EQ((std::vector<std::string>{"1:0-9"}),
            shown_all(find_definition(l, position_in(l, 6, "*QUESTION", 1), u)));
  EXPECT_EQ((std::vector<std::string>{"2:3-9"}),
            shown_all(find_definition(l, position_in(l, 6, "#TRIES", 1), u)));
  EXPECT_TRUE(find_definition(l, position_in(l, 4, "Paris"), u).empty());
  EXPECT_EQ((std::vector<std::string>{"2:12-18", "6:2-8", "8:14-20", "12:2-8"}),
            shown_all(find_references(l, position_in(l, 6, "#TRIES", 1), false, u)));
  EXPECT_EQ(5u, find_references(l, position_in(l, 6, "#TRIES", 1), true, u).size());
  // Every use of the label under the cursor, its line marked as the one that defines it.
  std::vector<highlight> marks = find_highlights(l, position_in(l, 5, "*RIGHT"), u);
  ASSERT_EQ(2u, marks.size());
  EXPECT_EQ("5:4-10", shown(marks[0].range));
  EXPECT_FALSE(marks[0].defines);
  EXPECT_EQ("7:0-6", shown(marks[1].range));
  EXPECT_TRUE(marks[1].defines);
  EXPECT_TRUE(find_highlights(l, position_in(l, 0, "question"), u).empty());
}

TEST(Navigation, OutlineOfLabelsAndRoutines) {
  lesson l = question();
  std::vector<std::string> got;
  for (const outline_entry& s : outline(l, position_encoding::utf16)) {
    got.push_back(s.name + "|" + s.detail + "|" +
                  (s.kind == symbol_kind::routine ? "routine" : "label") + "|" + shown(s.range) +
                  "|" + shown(s.selection));
  }
  EXPECT_EQ((std::vector<std::string>{
                "*QUESTION|label, 1 jump|label|1:0-6:24|1:0-9",
                "*RIGHT|label, 1 jump|label|7:0-10:2|7:0-6",
                "*SCORE|routine, 1 call|routine|11:0-14:0|11:0-6",
            }),
            got);
}

}  // namespace
}  // namespace pilot::assist
