// Findings as an editor marks them: placed in the editor's units, the notes in the message and
// as places of their own, lines that never run marked as such, a refused lesson said so.
#include "assist/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/test_places.h"

namespace pilot::assist {
namespace {

TEST(Diagnostics, PlacedGradedAndExplained) {
  lesson l("é.pil");
  l.set_text("*RÉSULTAT\nT:😀 $NOM\nJY: *RÉSULTAS\nE:\nT:never\n");
  std::vector<diagnostic> list = diagnostics_of(l, position_encoding::utf16);
  ASSERT_EQ(l.checked().findings.size(), list.size());
  std::vector<std::string> got;
  const diagnostic* jump = nullptr;
  const diagnostic* never = nullptr;
  for (const diagnostic& d : list) {
    if (d.code == "label-not-found") jump = &d;
    if (d.code == "unreachable") never = &d;
    if (d.code == "undefined-variable" || jump == &d || never == &d)
      got.push_back(d.code + "@" + shown(d.range));
  }
  EXPECT_EQ((std::vector<std::string>{"undefined-variable@1:5-9", "label-not-found@2:3-13",
                                      "unreachable@4:0-7"}),
            got);
  ASSERT_TRUE(jump != nullptr && never != nullptr);
  // The notes: in the message, each on a line of its own, and as places of their own.
  ASSERT_FALSE(jump->notes.empty());
  std::string message = jump->finding_message;
  for (const diagnostic_note& n : jump->notes) message += "\n" + n.message;
  EXPECT_EQ(message, jump->message);
  EXPECT_NE(std::string::npos, jump->message.find("did you mean `*RÉSULTAT`?"));
  EXPECT_EQ("0:0-0", shown(jump->notes[0].range));
  EXPECT_EQ(check::severity::error, jump->level);
  EXPECT_TRUE(never->unnecessary);
  EXPECT_FALSE(jump->unnecessary);
  EXPECT_EQ(static_cast<int>(never - list.data()), never->finding);
  // In UTF-8, "😀" is four bytes.
  EXPECT_EQ("1:7-11", shown(diagnostics_of(l, position_encoding::utf8)[0].range));
}

TEST(Diagnostics, ALessonNotCheckedSaysWhy) {
  lesson l("binary.pil");
  l.set_text(std::string("T:a\0b\n", 6));
  std::vector<diagnostic> list = diagnostics_of(l, position_encoding::utf16);
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ("binary.pil: " + l.checked().problem, list[0].message);
  EXPECT_EQ("", list[0].code);
  EXPECT_EQ(-1, list[0].finding);
  EXPECT_EQ("0:0-0", shown(list[0].range));
}

}  // namespace
}  // namespace pilot::assist
