// Whole runs in-process: what a program prints and its status, fatal errors included, and
// runs that share a process.
#include "run/text_run.h"

#include <gtest/gtest.h>

#include "base/byte_source.h"
#include "base/errors.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"

namespace pilot {

namespace {

// Runs small programs from strings and compares all they print, prompts and error lines included,
// with the exact text expected. Most tests go through run_text, which gives back only output and
// status. Those that look at the line number or labels afterwards, or attach an observer, build a
// run_state themselves and call run_program.
struct run_case {
  const char* name;
  const char* program;
  const char* answers;
  const char* output;
  int status;
};

TEST(TextRun, OutputAndStatus) {
  // T:never would show in the output if a fatal error let the run go on. Ordinary errors leave the
  // status at 0, and so does running out of answers: the second prompt appears, but T:$X is not
  // reached. The label case writes J:*END without a blank, and the name looked for is then END,
  // which does not match the line *END.
  const run_case cases[] = {
      {"divide by zero", "C: #A = 1 / 0\nT:never\n", "",
       "** FATAL Error: Attempt to divide by zero!\n", 1},
      {"label not found", "T:a\nJ:*END\nT:b\n*END\n", "",
       "a\n** FATAL Error: Label 'END' not found in program\n", 1},
      {"bad number", "A: #N\nT:never\n", " 54\n",
       "> ** FATAL Error: Invalid format for numerical input!\n", 1},
      {"name too long in a match", "A:\nM: antidisestablishmentarianism\nT:never\n", "yes\n",
       "> ** FATAL Error: Name 'antidisestablishmen' too long\n", 1},
      {"nesting", "*R\nU: *R\n", "", "** FATAL Error: Routine calls nested too deeply\n", 1},
      {"ordinary errors go on", "X\nT(#N = 4) Right!\nT:end\n", "",
       "** Error: Unknown statement on line 1\n** Error: Badly formed instruction on line 2\n"
       "** Error: Undefined variable: '#N' on line 2\nend\n",
       0},
      {"end outside a routine", "T:a\nE:\nT:b\n", "", "a\n", 0},
      {"answers run out", "A: $X\nA: $X\nT:$X\n", "only\n", "> > only\n", 0},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    text_run_result r = run_text(c.program, c.answers);
    EXPECT_EQ(c.output, r.output);
    EXPECT_EQ(c.status, r.status);
  }
}

// The dump lists #A before #B, though #B was set first, because it follows the names' order. #A is
// there with an empty text: it was created before the division failed.
TEST(TextRun, TraceDumpsAfterAFatalError) {
  text_run_result r = run_text("C: #B = 2\n*L\nC: #A = #B / 0\n", "", true);
  EXPECT_EQ(
      "  1 > C: #B = 2\n  2 > *L\n  3 > C: #A = #B / 0\n"
      "** FATAL Error: Attempt to divide by zero!\n"
      "\nDump of symbol table:\n\t#A                   ''\n\t#B                   '2'\n"
      "\nDump of label table:\n*L                   at line 2\n",
      r.output);
  EXPECT_EQ(1, r.status);
}

// The label line runs once, as each jump goes on behind it: 1 line for *L and 3 rounds of T: and
// J: make 7, so x is printed three times.
TEST(TextRun, LineBudgetEndsALoopAsAtTheEnd) {
  text_run_result r = run_text("*L\nT:x\nJ: *L\n", "", false, 7);
  EXPECT_EQ("x\nx\nx\n", r.output);
  EXPECT_EQ(0, r.status);
}

// Two runs alive at once, each with its own variables, labels, answers and output.
TEST(TextRun, RunsSideBySide) {
  string_output out_a, out_b;
  string_answers answers_a("Ann\n"), answers_b("Bob\n");
  memory_source program("A: $WHO\n*X\nT:Hi $WHO\n");
  run_state a(out_a, answers_a), b(out_b, answers_b);
  EXPECT_EQ(RUN_OK, run_program(a, program));
  EXPECT_EQ(RUN_OK, run_program(b, program));
  EXPECT_EQ("> Hi Ann\n", out_a.str());
  EXPECT_EQ("> Hi Bob\n", out_b.str());
  // Still 3 after the second run has read the same source: each run_state has its own reader and
  // position.
  EXPECT_EQ(3, a.program.line_number);
  EXPECT_NE(nullptr, b.labels.find("*X"));
}

}  // namespace

namespace {

// What an observer is told: the lines run (not those a search passes) and the conditions.
struct recording_observer : run_observer {
  std::string seen;
  void line_run(line_no line) override { seen += "L" + std::to_string(line) + " "; }
  void condition_tested(line_no line, bool held) override {
    seen += "C" + std::to_string(line) + (held ? "+ " : "- ");
  }
};

TEST(TextRun, ObserverSeesLinesRunAndConditions) {
  string_output out;
  string_answers answers("yes\n");
  memory_source program("A:\nM: yes\nTN:no\nTY:yes\nJ: *END\nT:skipped\n*END\n");
  run_state run(out, answers);
  recording_observer watch;
  run.observer = &watch;
  run_program(run, program);
  // Each condition follows the line it belongs to. The A: and M: lines add no C entry, and the
  // label line the jump lands on is not told as run.
  EXPECT_EQ("L1 L2 L3 C3- L4 C4+ L5 ", watch.seen);  // the search read 6 and 7
}

// What an observer is told of reports: each with its code, argument and line, as printed.
struct report_observer : run_observer {
  std::string seen;
  void line_run(line_no) override {}
  void condition_tested(line_no, bool) override {}
  void reported(int code, const char* argument, line_no line, bool fatal) override {
    seen += (fatal ? "F" : "E") + std::to_string(code) + "(" +
            (argument != nullptr ? argument : "null") + ")@" + std::to_string(line) + " ";
  }
};

TEST(TextRun, ObserverIsToldEachReportAsPrinted) {
  // Line 1 is 300 bytes: pilot reads it as lines 1 and 2, the second an unknown statement.
  std::string lesson = "R:" + std::string(298, 'x') + "\nT:Hello $WHO\nJ: *NOWHERE\nT:x\n";
  string_output out;
  string_answers answers("");
  memory_source program(lesson);
  run_state run(out, answers);
  report_observer watch;
  run.observer = &watch;
  run_program(run, program);
  EXPECT_EQ(
      "** Error: Unknown statement on line 2\n"
      "** Error: Undefined variable: '$WHO' on line 3\n"
      "** FATAL Error: Label '*NOWHERE' not found in program\n",
      out.str());
  // The unknown statement's argument is the piece its message does not show; the fatal
  // report comes once the search for the label has read the last line.
  EXPECT_EQ("E" + std::to_string(ERR_UNKNOWN_STATEMENT) + "(" + std::string(45, 'x') + ")@2 E" +
                std::to_string(ERR_UNDEFINED_VARIABLE) + "($WHO)@3 F" +
                std::to_string(ERR_LABEL_NOT_FOUND) + "(*NOWHERE)@5 ",
            watch.seen);
}

}  // namespace

}  // namespace pilot
