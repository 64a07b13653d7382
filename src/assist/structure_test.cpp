// Folds by labelled blocks and runs of remarks, lenses over the first line and over labels,
// hints after the conditioners and the jumps.
#include "assist/structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::assist {
namespace {

const char* const LESSON =
    "R: A question\n"  // 0
    "R: and a routine\n"
    "*QUESTION\n"  // 2
    "A:\n"
    "M: Paris\n"  // 4
    "TY:Right\n"
    "JN: *QUESTION\n"  // 6
    "U: *SCORE\n"
    "E:\n"  // 8
    "*SCORE\n"
    "T:done\n"  // 10
    "E:\n"
    "*QUESTION\n"  // 12
    "TN:never\n"
    "\n";

lesson question() {
  lesson l;
  l.set_text(LESSON);
  return l;
}

TEST(Structure, FoldsByBlocks) {
  std::vector<std::string> got;
  for (const folding_range& r : folding_ranges(question()))
    got.push_back(std::to_string(r.start_line) + "-" + std::to_string(r.end_line) +
                  (r.remarks ? " remarks" : ""));
  EXPECT_EQ((std::vector<std::string>{"2-8", "9-11", "12-13", "0-1 remarks"}), got);
}

TEST(Structure, LensesOverTheFirstLineAndTheLabels) {
  std::vector<std::string> got;
  for (const code_lens& c : code_lenses(question(), position_encoding::utf16))
    got.push_back(std::to_string(c.range.start.line) + " " + c.title + " [" + c.command + "]");
  EXPECT_EQ(
      (std::vector<std::string>{"0 Run this lesson [pilot.runLesson]", "2 1 jump []", "9 1 call []",
                                "12 named before, on line 3: no jump reaches this line []"}),
      got);
}

TEST(Structure, HintsOfTheLinksAReaderCannotSee) {
  lesson l = question();
  std::vector<std::string> got;
  for (const inlay_hint& h : inlay_hints(l, text_range{{0, 0}, {99, 0}}, position_encoding::utf16))
    got.push_back(std::to_string(h.position.line) + ":" + std::to_string(h.position.character) +
                  " " + h.label);
  // TN: on line 13 follows a label line: which M: it tests depends on the jump there.
  EXPECT_EQ(
      (std::vector<std::string>{"5:3 M: line 5", "6:3 M: line 5", "6:13 line 3", "7:9 line 10"}),
      got);
  std::vector<inlay_hint> some =
      inlay_hints(l, text_range{{6, 0}, {6, 0}}, position_encoding::utf16);
  EXPECT_EQ(2u, some.size());
}

}  // namespace
}  // namespace pilot::assist
