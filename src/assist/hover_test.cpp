// Hovers over findings, labels, variables, letters and conditioners, in Markdown and in plain
// text, which carries none of Markdown's marks.
#include "assist/hover.h"

#include <gtest/gtest.h>

#include <string>

#include "assist/test_places.h"
#include "check/guide.h"

namespace pilot::assist {
namespace {

const char* const LESSON =
    "T:Voilà $NOM\nM: oui\nJN:*FIN\nU: *ROUTINE\nTy:toujours\n*FIN\nE:\n*ROUTINE\n"
    "C: #N = #N + 1\nE:\n";

// Gives "(none)" for an absent hover, so that a case expecting nothing can be compared as text
// like the others.
std::string hover_text(const lesson& l, text_position at, text_format format) {
  hover h = hover_at(l, at, position_encoding::utf16, format);
  return h.found ? h.text : "(none)";
}

// None of these places lies in a finding, and only findings and the rule between parts are written
// differently per format. The same text is therefore expected in Markdown and in plain.
TEST(Hover, WhatTheCursorStandsOn) {
  lesson l;
  l.set_text(LESSON);
  struct hover_case {
    int64_t line;
    const char* word;
    size_t into;
    std::string text;
  };
  const hover_case cases[] = {
      {7, "*ROUTINE", 2, "`*ROUTINE` is a routine, on line 8; 1 `U:` calls it"},
      {5, "*FIN", 0, "`*FIN` is a label, on line 6; nothing jumps to it"},
      {8, "#N", 1, "`#N` is a number variable, created on line 9 (`C:`)"},
      {6, "E", 0, "`E:`: returns from a routine; outside any routine, ends the lesson"},
      {2, "N", 0, "`N`, as in `TN:`: the instruction is carried out when the last `M:` found none"},
      {8, "C", 1, check::instruction_summary('C')},  // right behind the letter
      {8, "=", 0, "(none)"},
  };
  for (const hover_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + c.word);
    EXPECT_EQ(c.text, hover_text(l, position_in(l, c.line, c.word, c.into), text_format::markdown));
    EXPECT_EQ(c.text, hover_text(l, position_in(l, c.line, c.word, c.into), text_format::plain));
  }
}

// Checks the order of the parts and what separates them, with the explanation taken from the guide
// so that rewording it doesn't break the test.
TEST(Hover, FindingsInMarkdownOrPlainText) {
  lesson l;
  l.set_text(LESSON);
  // On the jump without its blank: the finding, then what the jump names.
  text_position jump = position_in(l, 2, "*FIN", 1);
  check::rule_guide guide = check::explain_rule(check::rule_id::label_not_found);
  std::string markdown = hover_text(l, jump, text_format::markdown);
  EXPECT_EQ(
      "**label-not-found** (error): " + guide.explanation + "\n\n```pilot\n" + guide.example +
          "\n```\n\n---\n\nno label line is named `FIN`: pilot ends the lesson when it jumps here",
      markdown);
  std::string plain = hover_text(l, jump, text_format::plain);
  // A result of 0 means that the hover begins with the finding, each line of its example indented
  // by four blanks.
  EXPECT_EQ(0u, plain.find("label-not-found (error): " + guide.explanation +
                           "\n\nFor example:\n    J:*END\n    T:skipped\n"));
  EXPECT_NE(
      std::string::npos,
      plain.find("\n\nno label line is named `FIN`: pilot ends the lesson when it jumps here"));
  // Single backquotes around names stay in plain text; only the bold marks, the code fence and the
  // rule must be gone.
  EXPECT_EQ(std::string::npos, plain.find("**"));
  EXPECT_EQ(std::string::npos, plain.find("```"));
  EXPECT_EQ(std::string::npos, plain.find("---"));
}

}  // namespace
}  // namespace pilot::assist
