// Renames everywhere a name is mentioned, and the refusals of names the lesson cannot hold,
// each with its reason.
#include "assist/rename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/test_places.h"

namespace pilot::assist {
namespace {

// The text with the edits applied, the last first.
std::string applied(std::string text, const lesson& l, const std::vector<text_edit>& edits) {
  // The line index of `l` belongs to the text before the edits. Going from the last edit to the
  // first leaves the bytes in front of each remaining edit as they were, so its offsets still hold
  // after a replacement of another length.
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    size_t from = l.lines().offset_of(text, e->range.start, position_encoding::utf16);
    size_t to = l.lines().offset_of(text, e->range.end, position_encoding::utf16);
    text.replace(from, to - from, e->new_text);
  }
  return text;
}

TEST(Rename, EveryMentionOfTheName) {
  const std::string text = "*ASK\nA: $NOM\nT:Déjà $NOM\nJ(#N < 2): *ASK\nU: *ASK\n";
  lesson l;
  l.set_text(text);
  rename_place place = prepare_rename(l, position_in(l, 2, "$NOM", 2), position_encoding::utf16);
  ASSERT_TRUE(place.ok);
  EXPECT_EQ("$NOM", place.name);
  // "é" and "à" are one UTF-16 unit each, so `$NOM` begins at 7; counted in bytes it would begin
  // at 9.
  EXPECT_EQ("2:7-11", shown(place.range));
  rename_edits r = rename_at(l, position_in(l, 2, "$NOM", 2), "PRÉNOM_X", position_encoding::utf16);
  EXPECT_FALSE(r.ok);  // "É" cannot be named in a text
  // The name is given without its sigil, and both mentions must still come out as `$NAME`.
  r = rename_at(l, position_in(l, 2, "$NOM", 2), "NAME", position_encoding::utf16);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ("*ASK\nA: $NAME\nT:Déjà $NAME\nJ(#N < 2): *ASK\nU: *ASK\n", applied(text, l, r.edits));
  r = rename_at(l, position_in(l, 3, "*ASK"), "*QUESTION", position_encoding::utf16);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ("*QUESTION\nA: $NOM\nT:Déjà $NOM\nJ(#N < 2): *QUESTION\nU: *QUESTION\n",
            applied(text, l, r.edits));
}

// Each row runs one check of rename_at and compares the whole sentence, so a change of wording in
// rename.cpp has to be made here too.
TEST(Rename, RefusedWithTheReason) {
  lesson l;
  l.set_text("C: $NAME = x\nC: #N = 1\nT:$NAME #N\n*A\n*B\nJ: *A\n");
  struct refusal_case {
    int64_t line, character;
    std::string name;
    std::string refusal;  // empty: renamed
  };
  const refusal_case cases[] = {
      {0, 4, "FIRST NAME",
       "a variable's name holds no blanks: in a text, pilot ends the name at the first blank"},
      {0, 4, "#NAME",
       "`$NAME` holds a text, and a rename keeps that: its new name begins with `$` too"},
      {0, 4, "A_NAME_MUCH_TOO_LONG",
       "`$A_NAME_MUCH_TOO_LONG` is too long: a variable's name has at most 19 characters, its "
       "`$` included"},
      {0, 4, "5",
       "`$5` reads as a price or a number in a text, not as a variable: begin it with a letter "
       "or `_`"},
      {0, 4, "$", "a variable needs a name after its `$`"},
      {1, 4, "NAME", ""},  // #NAME is no clash with $NAME
      {3, 1, "*B", "`*B` is already a label of this lesson, on line 5"},
      {3, 1, "*", "a label needs a name after its `*`"},
      {3, 1, "B\tC",
       "a label holds no blanks here: every character of a label line is its name, so a blank "
       "is easily missed in a jump"},
      {3, 1, "*" + std::string(300, 'X'),
       "line 4 would be longer than 254 characters, which pilot reads as two lines"},
      {0, 0, "X", "there is nothing to rename here: put the cursor on a label or a variable"},
      {0, 4, "", "the new name is empty"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows can share one lesson because a rename returns edits and leaves the lesson
    // unchanged. `ok` must be true exactly where the row expects no refusal.
    rename_edits r = rename_at(l, {c.line, c.character}, c.name, position_encoding::utf16);
    EXPECT_EQ(c.refusal.empty(), r.ok);
    EXPECT_EQ(c.refusal, r.refusal);
  }
  // The first step of a rename must refuse the same place with the same sentence as the rename
  // itself.
  rename_place nothing = prepare_rename(l, {0, 0}, position_encoding::utf16);
  EXPECT_FALSE(nothing.ok);
  EXPECT_EQ("there is nothing to rename here: put the cursor on a label or a variable",
            nothing.refusal);
}

}  // namespace
}  // namespace pilot::assist
