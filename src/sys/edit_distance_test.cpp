// The edits between two words, a swap of neighbours counted as one, up to a bound.
#include "sys/edit_distance.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {
namespace {

TEST(EditDistance, EditsUpToTheBound) {
  struct distance_case {
    std::string a, b;
    size_t most;
    size_t distance;
  };
  const distance_case cases[] = {
      {"start", "start", 2, 0},
      {"start", "strat", 2, 1},     // a swap is one edit
      {"strat", "start", 2, 1},     // either way
      {"answer", "ansewr", 2, 1},   // a swap
      {"answer", "answr", 2, 1},    // a letter dropped
      {"answer", "answers", 2, 1},  // a letter added
      {"answer", "anzwer", 2, 1},   // a letter changed
      {"abcd", "badc", 2, 2},       // two swaps
      {"abc", "ca", 3, 3},          // a swap and an edit of the same letters count apart
      {"", "ab", 2, 2},
      {"lesson", "scenario", 2, 3},  // farther than the bound: the bound and one
      {"a", "abcdef", 2, 3},         // lengths too far apart to be near
      {"kitten", "sitting", 3, 3},
      {"kitten", "sitting", 2, 3},
  };
  for (const distance_case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(c.distance, edit_distance(c.a, c.b, c.most));
  }
}

}  // namespace
}  // namespace pilot
