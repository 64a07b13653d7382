// The line cache against the plain path: every program prints the same bytes and ends with
// the same status when its lines are kept, planned and passed over as when no line is kept,
// and as when the program looks changed from the start, so that the reader trusts nothing it
// read and counts lines for every jump.
#include "run/line_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/byte_source.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "run/text_run.h"
#include "state/run_state.h"

namespace pilot {

namespace {

// The program's bytes, never the same as they were as far as the reader can tell.
class changed_source : public memory_source {
 public:
  using memory_source::memory_source;
  bool is_unchanged() override { return false; }
};

struct run_result {
  std::string output;
  int status = 0;
};

// Source, answers, output and run state are made afresh in each call, so nothing that one run set
// or kept can reach the run it is compared with.
template <class source>
run_result run_plainly(const std::string& program, const std::string& answers, bool trace,
                       int64_t line_budget, bool keep_lines) {
  string_output out;
  string_answers typed(answers);
  source bytes(program);
  run_state run(out, typed);
  run.trace = trace;
  run.line_budget = line_budget;
  run.keep_lines = keep_lines;
  run_result result;
  result.status = run_program(run, bytes);
  result.output = out.str();
  return result;
}

void expect_same_run(const std::string& program, const std::string& answers = "",
                     int64_t line_budget = 0) {
  // Tracing changes what is kept: a traced run keeps every kept line's text behind its header, an
  // untraced one mostly does without, so both layouts are tried.
  for (bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "traced" : "not traced");
    text_run_result kept = run_text(program, answers, trace, line_budget);
    run_result plain = run_plainly<memory_source>(program, answers, trace, line_budget, false);
    // keep_lines is on here, unlike in the plain run, so this tries the cache under a source that
    // denies its bytes are unchanged.
    run_result counted = run_plainly<changed_source>(program, answers, trace, line_budget, true);
    EXPECT_EQ(plain.output, kept.output);
    EXPECT_EQ(plain.status, kept.status);
    EXPECT_EQ(plain.output, counted.output);
    EXPECT_EQ(plain.status, counted.status);
  }
}

// `body` must end with a newline. The test stands at the foot, so with 3 passes the body sees #N
// as 0, 1 and 2, and "end 3" is typed. A compute with a new text is, as a rule, kept on the second
// pass and passed over from the third; fewer passes would hardly try the cache.
std::string loop_of(const std::string& body, int passes) {
  return "C: #N = 0\n*LOOP\n" + body + "C: #N = #N + 1\nJ(#N < " + std::to_string(passes) +
         "): *LOOP\nT:end #N\n";
}

TEST(LineCache, RunsAsThePlainPath) {
  const std::string far_labels = [] {
    std::string s = "C: #N = 0\nJ: *START\n";
    for (int k = 0; k < 40; k++) {
      s += "*L" + std::to_string(k) + "\nC: #N = #N + 1\nJ(#N < 200): *L" +
           std::to_string((k * 7 + 3) % 40) + "\nJ: *DONE\n";
    }
    return s + "*DONE\nT:#N\nE:\n*START\nJ: *L0\n";
  }();
  const std::string past_a_block = [] {
    std::string s = "C: #N = 0\n*TOP\n";
    while (s.size() < 70000) s += "R: padding past the reader's first block of 64 KiB\n";
    return s + "C: #N = #N + 1\nT:at #N\nJ(#N < 5): *TOP\n";
  }();
  struct program_case {
    const char* name;
    std::string program;
    const char* answers;
  };
  const program_case cases[] = {
      {"counting", loop_of("", 50), ""},
      {"typing in a loop", loop_of("T:pass #N of $W\n", 5), ""},
      {"text variable", loop_of("C: $W = w#N\nT:$W\n", 4), ""},
      {"divide by zero late", loop_of("C: #Q = 12 / (3 - #N)\nT:#Q\n", 6), ""},
      {"divide by zero planned", loop_of("C: #D = 3 - #N\nC: #Q = 12 / #D\nT:#Q\n", 6), ""},
      {"relation divides by zero", loop_of("C: #D = 2 - #N\nT(10 / #D > 1):big\n", 5), ""},
      {"variable made late", loop_of("C(#N > 2): #LATE = 1\nC: #S = #S + #LATE\n", 6) + "T:#S\n",
       ""},
      {"undefined in a relation", loop_of("J(#NONE < 1): *LOOP\n", 3), ""},
      {"shared plans, other labels",
       "C: #N = 0\n*A\nC: #N = #N + 1\nJ(#N < 9): *B\nJ: *END\n*B\nC: #N = #N + 1\n"
       "J(#N < 9): *A\n*END\nT:#N\n",
       ""},
      {"colon inside a word", loop_of("J(#N < 2)x: *LOOP\nT:x\n", 4), ""},
      {"operator forms",
       loop_of("C(#N =< 3): #A = #A + 2\nC(#N <> 2): #B = #B - 1\n", 5) + "T:#A #B\n", ""},
      {"lower case and blanks", loop_of("  c: #A = #A + 1\nj(#A > 100): *LOOP\n", 4) + "T:#A\n",
       ""},
      {"wrapping", loop_of("C: #A = #A * 300 + 7\nT:#A\n", 6), ""},
      {"match flags", loop_of("M: yes\nTY:matched #N\nTN:missed #N\n", 3), "yes\n"},
      {"answers", loop_of("A: #X\nC: #S = #S + #X\n", 3) + "T:#S\n", "4\n5\n6\n"},
      {"routines",
       "C: #N = 0\n*TOP\nU: *ADD\nU: *ADD\nJ(#N < 20): *TOP\nT:#N\nE:\n*ADD\n"
       "C: #N = #N + 1\nE:\n",
       ""},
      {"label found by a search",
       "C: #N = 0\n*BACK\nC: #N = #N + 1\nJ(#N < 4): *AHEAD\nT:done #N\nE:\n*AHEAD\n"
       "T:ahead #N\nJ: *BACK\n",
       ""},
      {"label missing", loop_of("J(#N = 3): *NOWHERE\n", 5), ""},
      {"duplicate label in a loop", loop_of("*LOOP\n", 3), ""},
      {"jumps among far labels", far_labels, ""},
      {"past the first block", past_a_block, ""},
      {"crlf", "C: #N = 0\r\n*L\r\nC: #N = #N + 1\r\nJ(#N < 3): *L\r\nT:#N\r\n", ""},
      // Lines of other instructions run by their handlers, the statement cut once.
      {"handlers in a loop",
       loop_of("A: $X\nM: yes\nT(#N > 1):big #N\nTY:yes\nU(#N < 3): *SUB\nE(#N = 9):\n", 4) +
           "E:\n*SUB\nT:sub $X\nE(#N > 1):\nT:once\nE:\n",
       "yes\nno\nyes, then\nyes\n"},
      {"a handler's condition divides by zero", loop_of("C: #D = 2 - #N\nT(6 / #D > 1):#D\n", 4),
       ""},
      // Lines of a few bytes side by side: each is known apart as run before, or not.
      {"short lines side by side",
       "C: #N = 0\n*L\nA:\nU: *S\nA:\nE(#N > 5):\nC: #N = #N + 1\nJ(#N < 8): *L\nT:#N\nE:\n*S\n"
       "M:y\nE:\n",
       "y\nn\ny\nn\ny\nn\ny\nn\ny\nn\ny\nn\ny\nn\ny\nn\n"},
      // Plans of one letter in turn, and jumps whose text up to the colon is alike or not.
      {"plans of one letter",
       "C: #N = 0\n*L\nC: #A = #A + 1\nC: #B = #B + 2\nC: #A = #A + 1\nJ(#N < 0): *L\n"
       "J(#N < 0)x: *L\nJ(#N < 0)x: *LL\nJ(#N < 0): *LL\nC: #N = #N + 1\nJ(#N < 4): *L\n"
       "J(#N < 6)x: *LL\nJ(#N < 8): *LL\nT:#A #B #N\nE:\n*LL\nT:ll #N\nC: #N = #N + 1\nJ: *L\n",
       ""},
      {"sums that wrap",
       loop_of("C: #A = #A + 30000\nC: #B = #B - 30000\nC: #C = 7 - #A\n", 5) + "T:#A #B #C\n", ""},
  };
  for (const program_case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same_run(c.program, c.answers);
  }
}

// More lines run again than the cache kept in slots once: each line must keep nothing of
// another (a constant after a variable).
TEST(LineCache, SlotsReusedKeepNothingOfTheirOldLine) {
  std::string program = "C: #N = 0\n*LOOP\n";
  const char* const pattern[] = {"C: #A = #A + 1\n", "C: #B = 1\n", "C: #S = #S + #B\n"};
  // A hundred lines of each pattern, so many kept lines share three plans. Over three passes #A
  // gains 3 * 100, and #S as much because #B is 1 whenever it is added.
  for (int i = 0; i < 300; i++) program += pattern[i % 3];
  program += "C: #N = #N + 1\nJ(#N < 3): *LOOP\nT:#A #S #N\n";
  text_run_result result = run_text(program, "");
  EXPECT_EQ("300 300 3\n", result.output);
  EXPECT_EQ(0, result.status);
}

// More lines kept than the cache's room holds (MAX_KEPT_LINE_BYTES): everything is let go and
// kept anew, pass after pass, and the program still runs as the plain path runs it.
TEST(LineCache, RunsAsThePlainPathBeyondItsRoom) {
  std::string program = "C: #X = 0\nC: #N = 0\n*LOOP\n";
  const std::string wide(110, ' ');
  const int lines = 12000;  // some 370 bytes each kept: a key of 244 bytes, its plan, the line
  for (int k = 0; k < lines; k++) {  // every other line adds 1
    program += "C: #X = #X" + wide + "+ " + std::to_string(k + k % 2) + wide + "- " +
               std::to_string(k) + "\n";
  }
  // Kept from the third pass on, when each has run before.
  program += "C: #N = #N + 1\nJ(#N < 4): *LOOP\nT:#X #N\n";
  ASSERT_GT(static_cast<size_t>(lines) * 370, MAX_KEPT_LINE_BYTES);
  text_run_result kept = run_text(program, "");
  run_result plain = run_plainly<memory_source>(program, "", false, 0, false);
  EXPECT_EQ(std::to_string(4 * lines / 2) + " 4\n", kept.output);
  EXPECT_EQ(plain.output, kept.output);
  EXPECT_EQ(plain.status, kept.status);
}

// Programs of random lines: computes, jumps, conditions, routines, typing and labels, run
// for a few thousand lines each.
TEST(LineCache, RunsAsThePlainPathOverRandomPrograms) {
  // A fixed seed gives the same programs each time a build runs. All rounds draw from this one
  // generator, so an added or dropped draw changes every program after it.
  std::mt19937 random(7);
  const char* const vars[] = {"#A", "#B", "#C", "#Z"};
  const char* const ops[] = {"+", "-", "*", "/"};
  const char* const rels[] = {"<", ">", "=", "<=", ">=", "<>", "=<", "><"};
  // `from` must be an array taken by reference; for a pointer the sizeof quotient would not be its
  // length.
  auto pick = [&](auto& from) { return from[random() % (sizeof from / sizeof *from)]; };
  auto expression = [&] {
    std::string e = random() % 3 == 0 ? std::to_string(random() % 7) : pick(vars);
    // Up to two more terms follow the first. Constants here run from 0 to 4, so divisions by a
    // plain zero occur as well as by a variable.
    for (auto n = random() % 3; n > 0; n--) {
      e += std::string(" ") + pick(ops) + " " +
           (random() % 2 == 0 ? std::to_string(random() % 5) : pick(vars));
    }
    return e;
  };
  auto condition = [&] {
    return random() % 3 == 0 ? std::string()
                             : "(" + expression() + " " + pick(rels) + " " + expression() + ")";
  };
  for (int round = 0; round < 60; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    // #Z is left unset, so a program may read it before any line has made it.
    std::string program = "C: #A = 1\nC: #B = 2\nC: #C = 3\n";
    int labels = 2 + static_cast<int>(random() % 6);
    for (int line = 0; line < 40; line++) {
      // Drawn for every line, even one that uses no label.
      std::string label = "*L" + std::to_string(random() % labels);
      switch (random() % 9) {
        case 0: program += label + "\n"; break;
        case 1:
        case 2:
          program += "C" + condition() + ": " + pick(vars) + " = " + expression() + "\n";
          break;
        case 3:
        case 4: program += "J" + condition() + ": " + label + "\n"; break;
        case 5: program += "U" + condition() + ": " + label + "\n"; break;
        case 6: program += "E" + condition() + ":\n"; break;
        case 7: program += "T" + condition() + ":#A #B #C\n"; break;
        default: program += "C: #Z = #Z + 1\n"; break;
      }
    }
    // Every label that can be drawn is placed here, so no jump lacks a target; those already
    // placed above become duplicates.
    for (int k = 0; k < labels; k++)
      program += "*L" + std::to_string(k) + "\nT:at " + std::to_string(k) + "\n";
    // Random jumps may loop for ever, so the budget ends such runs. It also checks the count: a
    // line passed over but not counted would let the kept run go further than the plain one.
    expect_same_run(program, "", 3000);
  }
}

}  // namespace

}  // namespace pilot
