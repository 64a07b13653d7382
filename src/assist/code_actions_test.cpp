// Fixes offered where the cursor is, and all safe ones at once, applied round after round so
// that one application leaves nothing fixable; edits that cut no character in two.
#include "assist/code_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/test_places.h"

namespace pilot::assist {
namespace {

std::string applied(const lesson& l, const std::vector<text_edit>& edits,
                    position_encoding encoding = position_encoding::utf16) {
  std::string text = l.text();
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    size_t from = l.lines().offset_of(l.text(), e->range.start, encoding);
    size_t to = l.lines().offset_of(l.text(), e->range.end, encoding);
    text.replace(from, to - from, e->new_text);
  }
  return text;
}

size_t safe_fixes(const std::string& text) {
  lesson l;
  l.set_text(text);
  size_t count = 0;
  for (const check::finding& f : l.checked().findings) count += is_safe_fix(f) ? 1 : 0;
  return count;
}

TEST(CodeActions, QuickFixesWhereTheCursorIsThenFixAll) {
  lesson l;
  l.set_text("A:\nM: oui,non Oui OUI Non NON\nJN:*FIN\nTy:toujours\n*FIN\n");
  action_request at_comma;
  at_comma.range = {position_in(l, 1, ","), position_in(l, 1, ",")};
  std::vector<code_action> actions = code_actions(l, at_comma, position_encoding::utf16);
  ASSERT_EQ(2u, actions.size());
  EXPECT_EQ("Replace `oui,non` with `oui non`", actions[0].title);
  EXPECT_EQ(action_kind::quick_fix, actions[0].kind);
  EXPECT_TRUE(actions[0].preferred);
  EXPECT_STREQ("keyword-comma", check::rule_of(l.checked().findings[actions[0].finding].rule).name);
  EXPECT_EQ("A:\nM: oui non Oui OUI Non NON\nJN:*FIN\nTy:toujours\n*FIN\n",
            applied(l, actions[0].edits));
  EXPECT_EQ(action_kind::fix_all, actions[1].kind);
  EXPECT_EQ("Fix all safe pilot-check findings (3 fixes)", actions[1].title);
  EXPECT_EQ("A:\nM: oui non Oui OUI Non NON\nJN: *FIN\nTY:toujours\n*FIN\n",
            applied(l, actions[1].edits));
  // Asked for one kind alone.
  at_comma.fix_all = false;
  EXPECT_EQ(1u, code_actions(l, at_comma, position_encoding::utf16).size());
  at_comma.fix_all = true;
  at_comma.quick_fixes = false;
  EXPECT_EQ(action_kind::fix_all, code_actions(l, at_comma, position_encoding::utf16)[0].kind);
  // Where no finding is, only fix all.
  action_request elsewhere;
  elsewhere.range = {position_in(l, 4, "*FIN"), position_in(l, 4, "*FIN")};
  EXPECT_EQ(1u, code_actions(l, elsewhere, position_encoding::utf16).size());
}

TEST(CodeActions, FixAllLeavesNothingFixable) {
  // Taking out the comma makes the two keywords one in another case: a second round.
  for (const std::string text : {"A:\nM: yes, Yes\nTY:ok\n", "A:\r\nm: Yes,yes\r\nTY: x\r\n"}) {
    SCOPED_TRACE(text);
    lesson l;
    l.set_text(text);
    action_request request;
    request.whole_lesson = true;
    request.quick_fixes = false;
    std::vector<code_action> actions = code_actions(l, request, position_encoding::utf16);
    ASSERT_EQ(1u, actions.size());
    EXPECT_EQ(0u, safe_fixes(applied(l, actions[0].edits)));
  }
  lesson sound;
  sound.set_text("T:fine\n");
  action_request request;
  request.whole_lesson = true;
  EXPECT_TRUE(code_actions(sound, request, position_encoding::utf16).empty());
}

TEST(CodeActions, EditsBetweenTwoTexts) {
  lesson l;
  l.set_text("T:é\nT:Añb\nT:same\n");
  struct edit_case {
    std::string wanted;
    std::vector<std::string> edits;  // "range=new text"
  };
  const edit_case cases[] = {
      // "é" (C3 A9) and "è" (C3 A8) share a byte: the edit takes the whole character.
      {"T:è\nT:Añb\nT:same\n", {"0:2-3=è"}},
      {"T:é\nT:Aña\nT:same\n", {"1:4-5=a"}},
      {"T:e\nT:Añb\nT:game\n", {"0:2-3=e", "2:2-3=g"}},
      // Lines added: the lines that differ, whole.
      {"T:é\nT:new\nT:Añb\nT:same\n", {"1:0-0=T:new\n"}},
      {"T:é\nT:same\n", {"1:0-2:0="}},
  };
  for (const edit_case& c : cases) {
    SCOPED_TRACE(c.wanted);
    std::vector<std::string> got;
    std::vector<text_edit> edits = edits_to(l, c.wanted, position_encoding::utf16);
    for (const text_edit& e : edits) got.push_back(shown(e.range) + "=" + e.new_text);
    EXPECT_EQ(c.edits, got);
    EXPECT_EQ(c.wanted, applied(l, edits));
    EXPECT_EQ(c.wanted,
              applied(l, edits_to(l, c.wanted, position_encoding::utf8), position_encoding::utf8));
  }
}

}  // namespace
}  // namespace pilot::assist
