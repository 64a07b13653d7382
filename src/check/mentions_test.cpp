// Every place a lesson names a label or a variable, with its kind and where it stands.
#include "check/mentions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pilot::check::find_mentions;
using pilot::check::mention;
using pilot::check::mention_kind;

const char* kind_name(mention_kind kind) {
  switch (kind) {
    case mention_kind::label_line: return "label";
    case mention_kind::jump: return "jump";
    case mention_kind::use: return "use";
    case mention_kind::compute_target: return "compute";
    case mention_kind::accept_target: return "accept";
    case mention_kind::reference: return "read";
  }
  return "?";
}

// "line:column+length kind name" for every mention.
std::vector<std::string> mentions_of(const std::string& lesson) {
  std::vector<std::string> out;
  for (const mention& m : find_mentions(lesson)) {
    out.push_back(std::to_string(m.line) + ":" + std::to_string(m.column) + "+" +
                  std::to_string(m.length) + " " + kind_name(m.kind) + " " + m.name);
  }
  return out;
}

using list = std::vector<std::string>;

TEST(Mentions, EveryKindOfLine) {
  struct mention_case {
    const char* lesson;
    list want;
  };
  const mention_case cases[] = {
      {"*LOOP\nJ: *LOOP\nU: *LOOP\n", {"1:1+5 label *LOOP", "2:4+5 jump *LOOP", "3:4+5 use *LOOP"}},
      // The name begins one character after the colon; an indented label keeps its blanks
      // in its name but not in its place.
      {"J:*END\n  *END\nJ:   *END\n",
       {"1:4+3 jump END", "2:3+4 label   *END", "3:6+4 jump   *END"}},
      {"J:\nJ: \nE:\n", {}},  // the empty name is named nowhere
      {"A: $NAME extra\nA: #AGE\nA:\nA: word\n", {"1:4+5 accept $NAME", "2:4+4 accept #AGE"}},
      {"C: $S = Hi $NAME, #N.\n", {"1:4+2 compute $S", "1:12+5 read $NAME", "1:19+2 read #N"}},
      {"C: #N = #A + 2 * -#B\n", {"1:4+2 compute #N", "1:9+2 read #A", "1:19+2 read #B"}},
      {"C: #N\nC: x = #A\n",
       {"1:4+2 compute #N"}},  // no "=": nothing is read; no variable: nothing
      {"T:$who's #1 $\n:and $X\n",
       {"1:3+4 read $who", "1:10+2 read #1", "1:13+1 read $", "2:6+2 read $X"}},
      {"M: cow $RIGHT #N,x\n", {"1:8+6 read $RIGHT", "1:15+4 read #N,x"}},
      // A condition's variables up to its colon; the text behind it is the instruction's.
      {"T(#A > #B):#C\n", {"1:3+2 read #A", "1:8+2 read #B", "1:12+2 read #C"}},
      {"J(#N < 3): *LOOP\n", {"1:3+2 read #N", "1:12+5 jump *LOOP"}},
      {"T(#A) #B:x\n", {"1:3+2 read #A"}},  // without an operator pilot reads no further
      {"R: $X *LOOP\n", {}},
  };
  for (const mention_case& c : cases) {
    SCOPED_TRACE(c.lesson);
    EXPECT_EQ(c.want, mentions_of(c.lesson));
  }
}

TEST(Mentions, PlacesAsAnEditorShowsThem) {
  // A reference longer than a name names no variable.
  EXPECT_EQ(list{}, mentions_of("T:$ABCDEFGHIJKLMNOPQRST\n"));
  // Behind a long line's cut pilot reads a line of its own: its places stay the editor's.
  std::string lesson = "T:" + std::string(253, 'x') + "T:$LONG\nT:$B\n";
  EXPECT_EQ((list{"1:258+5 read $LONG", "2:3+2 read $B"}), mentions_of(lesson));
  // Columns count bytes behind a byte-order mark, as the checker's do.
  EXPECT_EQ((list{"1:6+2 read $X"}), mentions_of("\xEF\xBB\xBFT:\xC3\xA9 $X\n"));
  // Nothing behind a Ctrl-Z, nothing in what is no lesson.
  EXPECT_EQ((list{"1:3+2 read $A"}), mentions_of("T:$A\n\x1AT:$B\n"));
  EXPECT_EQ(list{}, mentions_of(std::string("T:$A\n\0\0", 7)));
}

}  // namespace
