// Completion where it is typed: labels behind a jump's colon (with or without its blank),
// variables behind a sigil, letters at a line's start, nothing elsewhere.
#include "assist/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/test_places.h"

namespace pilot::assist {
namespace {

// Each item as "label|filter|new text|range".
std::vector<std::string> items_at(const lesson& l, text_position at) {
  std::vector<std::string> out;
  for (const completion_item& i : complete_at(l, at, position_encoding::utf16))
    out.push_back(i.label + "|" + i.filter_text + "|" + i.edit.new_text + "|" +
                  shown(i.edit.range));
  return out;
}

TEST(Completion, WhereItIsTyped) {
  lesson l;
  l.set_text(
      "C: #COUNT = 1\nA: $NOM\n*DÉBUT\n*LOOP\nJ: *\nT:Hello $N\nT(#C\n \nU:\nJ: *LO\nJ:*L\n"
      "T:plain text\nU: *DÉBUT\nR: $N\n");
  struct completion_case {
    int64_t line;
    const char* word;
    size_t into;
    std::vector<std::string> items;
  };
  const completion_case cases[] = {
      // Behind "J: ", the blank stays: an editor that inserts at the cursor writes no second.
      // Behind its "*", the star stays too: editors that find the word being typed by its
      // letters take the star for none of it.
      {4, "*", 1, {"*DÉBUT|DÉBUT|DÉBUT|4:4-4", "*LOOP|LOOP|LOOP|4:4-4"}},
      {9, "*LO", 3, {"*DÉBUT|DÉBUT|DÉBUT|9:4-6", "*LOOP|LOOP|LOOP|9:4-6"}},
      {9, " ", 1, {"*DÉBUT|*DÉBUT|*DÉBUT|9:3-3", "*LOOP|*LOOP|*LOOP|9:3-3"}},
      // Right behind the colon, the edit writes the blank.
      {8, ":", 1, {"*DÉBUT|*DÉBUT| *DÉBUT|8:2-2", "*LOOP|*LOOP| *LOOP|8:2-2"}},
      // Without the blank, the label's name would begin one too late: the edit puts it in.
      {10, "*L", 2, {"*DÉBUT|*DÉBUT| *DÉBUT|10:2-4", "*LOOP|*LOOP| *LOOP|10:2-4"}},
      {5, "$N", 2, {"$NOM|$NOM|$NOM|5:8-10"}},
      {6, "#C", 2, {"#COUNT|#COUNT|#COUNT|6:2-4"}},
      {7,
       " ",
       1,
       {"T:|T:|T:|7:1-1", "A:|A:|A:|7:1-1", "M:|M:|M:|7:1-1", "C:|C:|C:|7:1-1", "J:|J:|J:|7:1-1",
        "U:|U:|U:|7:1-1", "E:|E:|E:|7:1-1", "R:|R:|R:|7:1-1"}},
      {11, "plain", 2, {}},
      {13, "$N", 2, {}},  // a remark
  };
  for (const completion_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + c.word);
    EXPECT_EQ(c.items, items_at(l, position_in(l, c.line, c.word, c.into)));
  }
  std::vector<completion_item> labels =
      complete_at(l, position_in(l, 4, "*", 1), position_encoding::utf16);
  ASSERT_EQ(2u, labels.size());
  EXPECT_EQ(completion_kind::routine, labels[0].kind);
  EXPECT_EQ("routine, line 3", labels[0].detail);
  EXPECT_EQ("label, line 4", labels[1].detail);
  std::vector<completion_item> letters =
      complete_at(l, position_in(l, 7, " ", 1), position_encoding::utf16);
  EXPECT_EQ("`T:text`: types the text, with variable references replaced", letters[0].detail);
}

TEST(Completion, RangesCountedInTheEditorsUnits) {
  lesson l;
  l.set_text("C: $CA = 1\nT:Déjà 😀 $C\n");
  text_position utf16 = position_in(l, 1, "$C", 2);
  std::vector<completion_item> items = complete_at(l, utf16, position_encoding::utf16);
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("1:10-12", shown(items[0].edit.range));  // "😀" is two code units
  text_position utf8 = position_in(l, 1, "$C", 2, position_encoding::utf8);
  items = complete_at(l, utf8, position_encoding::utf8);
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("1:14-16", shown(items[0].edit.range));
}

}  // namespace
}  // namespace pilot::assist
