// The parts of lines by kind: each line of a table read alone, its tokens as the text they
// cover; places in both encodings; nothing for what is no lesson.
#include "assist/semantic_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::assist {
namespace {

const char* kind_name(token_kind kind) {
  switch (kind) {
    case token_kind::none: return "none";
    case token_kind::instruction: return "instruction";
    case token_kind::conditioner: return "conditioner";
    case token_kind::colon: return "colon";
    case token_kind::paren: return "paren";
    case token_kind::operator_: return "operator";
    case token_kind::number: return "number";
    case token_kind::variable: return "variable";
    case token_kind::label: return "label";
    case token_kind::routine: return "routine";
    case token_kind::text: return "text";
    case token_kind::comment: return "comment";
  }
  return "?";
}

// The tokens of the lesson's first line, as "kind text" (a definition marked with "!").
std::vector<std::string> tokens_of(const std::string& text) {
  lesson l;
  l.set_text(text);
  std::string first = text.substr(0, text.find('\n'));
  std::vector<std::string> out;
  for (const semantic_token& t : semantic_tokens(l, position_encoding::utf8)) {
    if (t.line != 0) continue;
    out.push_back(std::string(kind_name(t.kind)) + (t.defines ? "! " : " ") +
                  first.substr(static_cast<size_t>(t.character), static_cast<size_t>(t.length)));
  }
  return out;
}

using list = std::vector<std::string>;

TEST(SemanticTokens, EachPartOfALine) {
  struct token_case {
    std::string lesson;
    list tokens;
  };
  const token_case cases[] = {
      {"T:Hello $who, #N!\n",
       {"instruction T", "colon :", "text Hello ", "variable $who", "text , ", "variable #N",
        "text !"}},
      {"TY:Right\n", {"instruction T", "conditioner Y", "colon :", "text Right"}},
      {"TYPE:x\n", {"instruction T", "conditioner Y", "colon :", "text x"}},
      {"Ty:x\n", {"instruction T", "colon :", "text x"}},  // no conditioner: the diagnostic's
      {"T(#SCORE >= 8):Well\n",
       {"instruction T", "paren (", "variable #SCORE", "operator >=", "number 8", "paren )",
        "colon :", "text Well"}},
      {"J(#I < 3): *LOOP\n*LOOP\n",
       {"instruction J", "paren (", "variable #I", "operator <", "number 3", "paren )",
        "colon :", "label *LOOP"}},
      {"U: *SUB\n", {"instruction U", "colon :", "routine *SUB"}},
      {"*SUB\nU: *SUB\n", {"routine! *SUB"}},
      {"  *LOOP again\n", {"label! *LOOP again"}},
      {"A: $NAME\n", {"instruction A", "colon :", "variable! $NAME"}},
      // pilot takes the comma for part of the keyword, which a diagnostic says.
      {"M: Rome, rome $X\n",
       {"instruction M", "colon :", "text Rome,", "text rome", "variable $X"}},
      {"C: #N = 6 * (7-1)\n",
       {"instruction C", "colon :", "variable! #N", "operator =", "number 6", "operator *",
        "paren (", "number 7", "operator -", "number 1", "paren )"}},
      {"C: #N = 12abc\n", {"instruction C", "colon :", "variable! #N", "operator =", "number 12"}},
      {"C: $LINE=$A, $B!\n",
       {"instruction C", "colon :", "variable! $LINE", "operator =", "variable $A", "text , ",
        "variable $B", "text !"}},
      {"E: the rest \n", {"instruction E", "colon :", "comment the rest"}},
      {"R: A remark\n", {"comment R: A remark"}},
      {"   :and $X\n", {"colon :", "text and ", "variable $X"}},
      {"X: nothing\n", {}},
      {"T no colon\n", {"instruction T"}},
  };
  for (const token_case& c : cases) {
    SCOPED_TRACE(c.lesson);
    EXPECT_EQ(c.tokens, tokens_of(c.lesson));
  }
}

TEST(SemanticTokens, PlacedInTheEditorsUnits) {
  lesson l;
  l.set_text("\xEF\xBB\xBFT:é😀 $X\r\nR: Ça\n");
  std::vector<semantic_token> u16 = semantic_tokens(l, position_encoding::utf16);
  std::vector<semantic_token> u8 = semantic_tokens(l, position_encoding::utf8);
  ASSERT_EQ(5u, u16.size());
  ASSERT_EQ(5u, u8.size());
  // The mark is a character of its own for the editor: the letter stands behind it.
  EXPECT_EQ(1, u16[0].character);
  EXPECT_EQ(3, u8[0].character);
  EXPECT_EQ(token_kind::text, u16[2].kind);  // "é😀 "
  EXPECT_EQ(4, u16[2].length);
  EXPECT_EQ(7, u8[2].length);
  EXPECT_EQ(token_kind::variable, u16[3].kind);
  EXPECT_EQ(7, u16[3].character);
  EXPECT_EQ(1, u16[4].line);
  EXPECT_EQ(5, u16[4].length);  // "R: Ça", the line end not included
  lesson binary;
  binary.set_text(std::string("T:a\0b\n", 6));
  EXPECT_TRUE(semantic_tokens(binary, position_encoding::utf16).empty());
}

}  // namespace
}  // namespace pilot::assist
