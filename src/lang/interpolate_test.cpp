// Replacing references in texts.
#include "lang/interpolate.h"

#include <gtest/gtest.h>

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

}  // namespace

}  // namespace pilot
