// Loops whose lines are kept: runs in-process give what a run reading every line gives.
#include "run/line_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "run/text_run.h"

namespace pilot {

namespace {

// More lines run again than the cache has slots: a slot holds one line, then another, and
// each must keep nothing of the one before (a constant after a variable).
TEST(LineCache, SlotsReusedKeepNothingOfTheirOldLine) {
  std::string program = "C: #N = 0\n*LOOP\n";
  const char* const pattern[] = {"C: #A = #A + 1\n", "C: #B = 1\n", "C: #S = #S + #B\n"};
  for (int i = 0; i < 300; i++) program += pattern[i % 3];
  program += "C: #N = #N + 1\nJ(#N < 3): *LOOP\nT:#A #S #N\n";
  text_run_result result = run_text(program, "");
  EXPECT_EQ("300 300 3\n", result.output);
  EXPECT_EQ(0, result.status);
}

}  // namespace

}  // namespace pilot
