// Replacing references in texts.
#include "lang/interpolate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "state/test_run.h"

namespace pilot {

namespace {

struct interpolation_case {
  const char* text;
  const char* expanded;  // when no report is wanted
  const char* report;
};

TEST(Interpolate, ReplacesEveryReferenceOrNothing) {
  const interpolation_case cases[] = {
      {"Hello $who, you have #tries tries.", "Hello Ann, you have 3 tries.", ""},
      {"no references", "no references", ""},
      {"", "", ""},
      {"cut here\nand here", "cut here", ""},
      {"cut\rhere", "cut", ""},
      {"$who's $who.x $who$who", "Ann's Ann.x AnnAnn", ""},
      {"#empty|", "|", ""},
      {"$lit", "$who", ""},  // inserted text is not expanded again
      {"a $Who", "", "** Error: Undefined variable: '$Who' on line 2\n"},
      {"costs 5 $ only", "", "** Error: Undefined variable: '$' on line 2\n"},
      {"$5", "", "** Error: Undefined variable: '$5' on line 2\n"},
      {"$who and $nobody", "", "** Error: Undefined variable: '$nobody' on line 2\n"},
      {"$ABCDEFGHIJKLMNOPQRSTU!", "",
       "** Error: Undefined variable: '$ABCDEFGHIJKLMNOPQRSTU' on line 2\n"},
  };
  for (const interpolation_case& c : cases) {
    SCOPED_TRACE(c.text);
    test_run t;
    t.set("$who", "Ann");
    t.set("#tries", "3", 3);
    t.set("#empty", "");
    t.set("$lit", "$who");
    t.run.program.line_number = 2;
    std::string expanded;
    bool ok = interpolate(t.run, c.text, expanded);
    EXPECT_EQ(c.report, t.printed());
    EXPECT_EQ(c.report[0] == '\0', ok);
    if (ok) {
      EXPECT_EQ(c.expanded, expanded);
    }
  }
}

// The two expanders: print_expanded_line writes straight into the output's free buffer, eight
// bytes at a time, and falls back on interpolate when the line does not fit there. Both must
// print the same bytes and make the same report, for any text, any variable's text (up to its
// full length) and however little room the output has left.
struct expanders_case {
  std::string text;
  size_t filled;  // bytes already in the output's buffer
};

void expect_same_expansion(const expanders_case& c, const std::string& long_text) {
  SCOPED_TRACE("filled " + std::to_string(c.filled) + ": " + c.text);
  std::string prefix(c.filled, '.');
  std::string printed[2];
  for (int fast = 0; fast < 2; fast++) {
    test_run t;
    t.set("$who", "Ann");
    t.set("#n", "-32768", -32768);
    t.set("$_9", "");
    t.set("$LONG", long_text.c_str());
    t.set("$tab", "a\tb\xff$who");
    t.run.program.line_number = 3;
    t.run.out.bytes(prefix.data(), prefix.size());
    if (fast == 1) {
      print_expanded_line(t.run, c.text.c_str(), c.text.c_str() + c.text.size());
    } else {
      std::string expanded;
      if (interpolate(t.run, c.text.c_str(), expanded)) {
        expanded += '\n';
        t.run.out.bytes(expanded.data(), expanded.size());
      }
    }
    printed[fast] = t.printed();
  }
  EXPECT_EQ(printed[0], printed[1]);
}

TEST(Interpolate, FastExpansionPrintsWhatThePlainOneDoes) {
  const std::string long_text(MAX_TEXT_CHARS, 'L');
  const size_t room = output::BUFFER_BYTES;
  const expanders_case cases[] = {
      {"plain text of more than eight bytes", 0},
      {"$who$who$who#n$_9$LONG$LONG!", 0},
      {"$LONG$LONG$LONG$LONG$LONG$LONG$LONG$LONG$LONG$LONG", 0},
      {"ends at a carriage return\rnot this", 0},
      {"ends at a line feed\nnot this", 0},
      {"tab\tand \x01\x0d\x0e bytes, \xe9t\xe9 $who", 0},
      {"$nobody after $who", 0},
      {"$who then $nobody", 0},
      {"$", 0},
      {"#", 0},
      {"$tab", 0},
      {"$LONG and more", room - 300},
      {"$LONG and more", room - 264},
      {"$LONG and more", room - 263},
      {"$LONG", room - 1},
      {"short", room - 6},
      {"short", room - 5},
      {"", room},
      {"$who", room - 1},
  };
  for (const expanders_case& c : cases) expect_same_expansion(c, long_text);

  std::mt19937 random(11);
  const char* const pieces[] = {"$who",     "#n", "$_9", "$LONG", "$nobody", "$",  "#",
                                "_",        "a",  "Z",   "9",     " ",       "\t", "\r",
                                "\xC3\xA9", "$w", "#N",  "*",     "%",       "&",  "\""};
  for (int round = 0; round < 400; round++) {
    expanders_case c;
    size_t count = random() % 40;
    for (size_t i = 0; i < count; i++)
      c.text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    c.text = c.text.substr(0, MAX_LINE_CHARS);
    c.filled = random() % 2 == 0 ? random() % 64 : room - random() % 700;
    expect_same_expansion(c, long_text);
  }
}

}  // namespace

}  // namespace pilot
