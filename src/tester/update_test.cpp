// Rewriting output blocks: where new lines go, and that the result reads back as written.
#include "tester/update.h"

#include <gtest/gtest.h>

#include "tester/scenario_parser.h"

namespace pilot::tester {

namespace {

// One rewrite of a file with the given output and status for its first scenario, and the exact
// bytes expected back, line ends included.
struct update_case {
  const char* name;
  const char* before;
  std::string output;
  int status;
  const char* after;
};

TEST(Update, RewriteOutputs) {
  const update_case cases[] = {
      {"output after a last line without a line end", "lesson: a.pil\nscenario: s\nanswer: x",
       "hi\n", 0, "lesson: a.pil\nscenario: s\nanswer: x\n| hi\n"},
      {"a last line ended by a carriage return alone keeps its text",
       "lesson: a.pil\r\nscenario: s\r", "hi\n", 0, "lesson: a.pil\r\nscenario: s\r\n| hi\r\n"},
      {"a status replaced, an output without a last line feed",
       "lesson: a.pil\nscenario: s\nstatus: 1\n| old\n| lines\n\n# end\n", "> ", 0,
       "lesson: a.pil\nscenario: s\nstatus: 0\n| > \\\n\n# end\n"},
      {"an empty output, a status added", "lesson: a.pil\nscenario: s\n| old\n", "", 2,
       "lesson: a.pil\nscenario: s\n|\\\nstatus: 2\n"},
      {"new lines go before the comments that follow the scenario",
       "lesson: a.pil\nscenario: s\nanswer: x\n\n# next\nscenario: t\n", "\n\ttab\n", 1,
       "lesson: a.pil\nscenario: s\nanswer: x\n|\n| \ttab\nstatus: 1\n\n# next\n"
       "scenario: t\n"},
  };
  for (const update_case& c : cases) {
    SCOPED_TRACE(c.name);
    scenario_file f;
    std::vector<format_error> errors;
    // A failed parse ends the test here, because the lines below index the first scenario.
    ASSERT_TRUE(parse_scenario_file(c.before, f, errors));
    std::string after = rewrite_outputs(c.before, f, {{0, c.output, c.status}});
    EXPECT_EQ(c.after, after);
    // The result is parsed into a fresh object, so nothing left from the first parse can make the
    // checks below hold.
    scenario_file reread;
    ASSERT_TRUE(parse_scenario_file(after, reread, errors));
    // The fallback text keeps a missing output apart from an empty one, which one of the cases
    // expects.
    EXPECT_EQ(c.output, reread.scenarios[0].output.value_or("(none)"));
    EXPECT_EQ(c.status, reread.scenarios[0].status);
    // Guards the text next to the insertion: a carriage return ending the scenario line must not
    // change the name.
    EXPECT_EQ(f.scenarios[0].name, reread.scenarios[0].name);
  }
}

}  // namespace

}  // namespace pilot::tester
