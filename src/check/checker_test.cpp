// The checker's entry point: what it refuses to read, which rules report, where findings
// stand, and the walk of a lesson's paths on small lessons.
#include "check/checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "check/survey.h"

namespace pilot::check {

namespace {

// A lesson that is edited after its first reading: the second reading gets `after`.
class edited_source : public byte_source {
 public:
  edited_source(std::string_view before, std::string_view after) : before_(before), after_(after) {}
  // The reading served depends on how many reads have started at offset 0, not on the caller. A
  // caller that took its first look with a larger buffer would be counted one reading too early.
  size_t read_at(int64_t offset, unsigned char* into, size_t room) override {
    if (offset == 0 && room > 3) readings_++;  // a reading starts (the first look is for a mark)
    // The count is 0 during the first look and 1 through the first reading, and both get
    // `before_`. The next large read at offset 0 makes it 2, and from there on every read gets
    // `after_`.
    std::string_view bytes = readings_ > 1 ? after_ : before_;
    // Zero bytes mean the end of the text. Returning here also keeps the subtraction below from
    // wrapping around when `after_` is shorter than `before_` and the offset lies past its end.
    if (static_cast<size_t>(offset) >= bytes.size()) return 0;
    size_t n = std::min(room, bytes.size() - static_cast<size_t>(offset));
    std::copy_n(bytes.data() + offset, n, into);
    return n;
  }
  bool can_reposition() const override { return true; }
  // Since the source claims to be unchanged, the checker can notice the edit only from the bytes
  // that its two readings were given.
  bool is_unchanged() override { return true; }  // as a file edited within its clock's tick

 private:
  // Views, not copies: the texts must outlive the source. The test passes string literals, which
  // do.
  std::string_view before_, after_;
  int readings_ = 0;
};

// "line:column rule" for every finding, all rules on.
std::vector<std::string> found(const std::string& lesson) {
  // The defaults leave some rules off, keyword-overlap among them. Turning every rule on means
  // that an expected list also proves that no other rule spoke up.
  check_options all;
  for (int i = 0; i < RULE_COUNT; i++) all.rules.set(static_cast<rule_id>(i), true);
  check_result result = check_lesson("lesson.pil", lesson, all);
  // This does not stop the helper, and under a caller's SCOPED_TRACE the failure names the case it
  // came from.
  EXPECT_EQ("", result.problem);
  std::vector<std::string> out;
  for (const finding& f : result.findings) {
    out.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " +
                  rule_of(f.rule).name);
  }
  return out;
}

using list = std::vector<std::string>;

TEST(Checker, RefusesWhatIsNoLesson) {
  // The NUL is appended as a string of its own because a literal converted to std::string ends at
  // its first NUL. `\x7f` stands apart from `ELF` because E is a hex digit and would be taken into
  // the escape.
  std::string binary = "T:a\n" + std::string(1, '\0') +
                       "\x7f"
                       "ELF";
  EXPECT_EQ("holds NUL bytes, as a binary file does: it is not a lesson",
            check_lesson("x", binary).problem);
  std::string huge = "T:" + std::string(70000, 'x') + "\n";
  EXPECT_EQ("line 1 is longer than 65536 characters: this is not a lesson",
            check_lesson("x", huge).problem);
  // The limit counts a line's characters, not its line end, whichever line end it has.
  for (const char* end : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::Message() << "line end of " << std::string(end).size() << " bytes");
    // `R:` and the x's come to exactly the limit, so this line must pass whatever ends it. Putting
    // `R:x` in front makes it three characters longer, which must be refused with each of the
    // three line ends too.
    std::string longest = "R:" + std::string(MAX_CHECKED_LINE_BYTES - 2, 'x') + end;
    EXPECT_EQ("", check_lesson("x", longest).problem);
    EXPECT_EQ("line 1 is longer than 65536 characters: this is not a lesson",
              check_lesson("x", "R:x" + longest).problem);
  }
  // A NUL far from the start is a finding, not a refusal.
  std::string late = std::string(9000, '\n') + "T:a" + std::string(1, '\0') + "b\n";
  EXPECT_EQ((list{"9001:4 nul-byte"}), found(late));
  EXPECT_TRUE(check_lesson("x", "").findings.empty());
}

TEST(Checker, RulesOnAndOff) {
  check_options options;
  EXPECT_FALSE(options.rules.is_on(rule_id::keyword_overlap));       // off unless asked for
  EXPECT_FALSE(options.rules.set(rule_id::label_not_found, false));  // errors stay on
  EXPECT_TRUE(options.rules.set(rule_id::keyword_case, false));
  // Each line would earn a finding of its own kind if its rule were on: `Rome rome` under
  // keyword-case, which was just turned off, and the jump under label-not-found, which refused to
  // be. Only the jump may be left.
  check_result result = check_lesson("x", "A:\nM: Rome rome\nJ: *NOWHERE\n", options);
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(rule_id::label_not_found, result.findings[0].rule);
  EXPECT_EQ(find_rule("keyword-case"), rule_id::keyword_case);
  // `rule_id::count` is no rule: it is the answer for a name that was not found, and callers must
  // compare with it before using the id.
  EXPECT_EQ(find_rule("no-such-rule"), rule_id::count);
}

TEST(Checker, PlacesAsAnEditorShowsThem) {
  // The long line is two lines for pilot; findings below it name the editor's line.
  std::string lesson = "T:" + std::string(300, 'x') + "\nJ: *GONE\n";
  check_result result = check_lesson("x", lesson);
  ASSERT_EQ(3u, result.findings.size());
  EXPECT_EQ(rule_id::long_line, result.findings[0].rule);
  EXPECT_EQ(1, result.findings[0].line);
  EXPECT_EQ(256, result.findings[0].column);
  EXPECT_EQ(rule_id::unknown_statement, result.findings[1].rule);  // the rest, "xxx...", runs alone
  EXPECT_EQ(1, result.findings[1].line);
  EXPECT_EQ(256, result.findings[1].column);
  EXPECT_EQ(256, result.findings[1].source_column);
  EXPECT_EQ(rule_id::label_not_found, result.findings[2].rule);
  EXPECT_EQ(2, result.findings[2].line);
}

TEST(Checker, CtrlZEndsTheLesson) {
  check_result result = check_lesson("x", "J: *END\n\x1a\n*END\nT:done\n");
  ASSERT_EQ(2u, result.findings.size());
  EXPECT_EQ(rule_id::label_not_found, result.findings[0].rule);
  ASSERT_EQ(1u, result.findings[0].notes.size());
  EXPECT_EQ(3, result.findings[0].notes[0].line);
  EXPECT_EQ(
      "the label line `*END` is here, after the Ctrl-Z at line 2, where pilot stops reading the "
      "lesson",
      result.findings[0].notes[0].message);
  EXPECT_EQ(rule_id::ctrl_z, result.findings[1].rule);
  EXPECT_EQ(2, result.findings[1].line);
}

TEST(Checker, ALessonEditedBetweenItsReadings) {
  struct edit {
    const char* name;
    const char* before;
    const char* after;
  };
  // The edits differ in what could give them away. The first and third keep the length of the
  // lesson, and the third touches no label, variable or jump either, so neither a byte count nor a
  // comparison of labels would catch them all.
  const edit edits[] = {
      {"a label line renamed", "J: *AAAA\n*AAAA\nT:x\n", "J: *AAAA\n*BBBB\nT:x\n"},
      {"a line made a label", "J: *A\n*A\nT:x\n", "J: *A\n*A\n*B\n"},
      {"a letter changed", "T:one\nT:two\n", "T:one\nT:twx\n"},
      {"a line added", "T:one\n", "T:one\nT:two\n"},
  };
  for (const edit& e : edits) {
    SCOPED_TRACE(e.name);
    edited_source source(e.before, e.after);
    check_result result = check_source("lesson.pil", source);
    EXPECT_EQ("changed while it was being checked", result.problem);
    // Findings that mix two states of a lesson would mislead, so the problem comes with none at
    // all.
    EXPECT_TRUE(result.findings.empty());
  }
}

// One small lesson and the exact list it must give, in the form that `found` returns. An empty
// `want` says that the lesson must give no finding under any rule.
struct flow_case {
  const char* name;
  const char* lesson;
  list want;
};

TEST(Checker, WalksTheLessonsPaths) {
  // Many cases come in pairs, one reported and a near twin that is not. In "run into a routine"
  // the call returns and the path then enters *R from above, hence 2:1; with an E: before the
  // label there is nothing to report. In "a routine with no E:" the call never returns, so the
  // line after it is unreachable as well.
  const flow_case cases[] = {
      {"straight", "T:a\nT:b\n", {}},
      {"after the end", "T:a\nE:\nT:never\nR: remarks are not reported\n", {"3:1 unreachable"}},
      {"jumped over", "J: *ON\nT:never\nT:never\n*ON\nT:a\n", {"2:1 unreachable"}},
      {"routine below its E:", "U: *R\nE:\n*R\nT:in\nE:\n", {}},
      {"run into a routine", "U: *R\n*R\nT:in\nE:\n", {"2:1 fall-into-routine"}},
      {"a routine with no E:", "U: *R\nE:\n*R\nT:in\n", {"2:1 unreachable", "3:1 routine-no-end"}},
      {"Y before any M:", "TY:a\nA:\nM: yes\nTN:b\n", {"1:2 yn-before-match"}},
      {"Y in a routine called after M:", "A:\nM: yes\nU: *MARK\nE:\n*MARK\nTY:right\nE:\n", {}},
      {"Y after a routine that matches", "U: *ASK\nTY:yes\nE:\n*ASK\nA:\nM: yes\nE:\n", {}},
      {"retry loop", "*Q\nA:\nM: yes\nJN: *Q\n", {"2:1 retry-loop"}},
      {"retry loop through a routine",
       "*Q\nU: *ASK\nJN: *Q\nE:\n*ASK\nA:\nM: yes\nE:\n",
       {"2:1 retry-loop"}},
      {"retry loop with a count",
       "*Q\nC: #T = #T + 1\nA:\nM: yes\nJY: *OK\nJ(#T < 3): *Q\n*OK\n",
       {}},
      {"retry loop left by the answer's number", "*Q\nA: #N\nJ(#N <> 4): *Q\n", {"2:1 retry-loop"}},
      {"loop with no way out", "*L\nT:again\nJ: *L\n", {"3:1 endless-loop"}},
      {"recursion with an end",
       "C: #N = 3\nU: *R\nE:\n*R\nC: #N = #N - 1\nU(#N > 0): *R\nE:\n",
       {"6:1 recursion"}},
      {"recursion without one", "U: *R\nE:\n*R\nU: *R\n", {"2:1 unreachable", "4:1 nesting-depth"}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

TEST(Checker, NumberAnswersReportedWhereAWordIsExpected) {
  // The column is that of the variable: in `A: #AGE` the # is the fourth character. The cases
  // without findings show what excuses a number: digits, a number variable or the word NUMBER in
  // the question, or several answers taken under one text.
  const flow_case cases[] = {
      {"a question that wants a word", "T:How old are you?\nA: #AGE\n", {"2:4 accept-number"}},
      {"an answer tested as words", "T:Type 1 or 2\nA: #N\nM: yes\n", {"2:4 accept-number"}},
      {"digits in the question", "T:What is 7 * 8?\nA: #N\n", {}},
      {"a number in the question", "C: #A = 2\nC: #B = 3\nT:What is #A times #B?\nA: #N\n", {}},
      {"the word number", "T:Type a NUMBER.\nA: #N\n", {}},
      {"no question of its own", "T:Type three digits, one at a time.\nA: #A\nA: #B\nA: #C\n", {}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

TEST(Checker, AnInstructionOnALabelLine) {
  // A label is the whole text of its line, so in the first case the jump finds it and only the T:
  // at column 6 is reported. In the second the jump says just *ASK, which is not that label, and
  // both lines are reported. The third names the remark in both places and is left alone.
  const flow_case cases[] = {
      {"an instruction", "J: *ASK T:Ready?\n*ASK T:Ready?\n", {"2:6 label-instruction"}},
      {"a remark",
       "J: *ASK\n*ASK R: the question\n",
       {"1:3 label-not-found", "2:6 label-instruction"}},
      {"a remark that the jumps name too", "J: *ASK R: the question\n*ASK R: the question\n", {}},
      {"a word that only begins like one", "J: *ASK Type it: now\n*ASK Type it: now\n", {}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

TEST(Checker, NestingOfElevenRoutines) {
  std::string lesson = "U: *R1\nE:\n";
  for (int i = 1; i <= 11; i++) {
    lesson += "*R" + std::to_string(i) + "\n";
    // The last routine calls nothing, so the chain is eleven calls deep and no deeper: exactly one
    // call goes past the ten that may be open.
    if (i < 11) lesson += "U: *R" + std::to_string(i + 1) + "\n";
    lesson += "E:\n";
  }
  // Lines: 1 U: *R1, then for R1..R10 three lines each (label, U:, E:), so the U: in *R10,
  // the eleventh call, is line 2 + 9 * 3 + 2.
  EXPECT_EQ((list{"31:1 nesting-depth"}), found(lesson));
  check_result result = check_lesson("x", lesson);
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(10u, result.findings[0].notes.size());  // the ten calls open before it
}

}  // namespace

}  // namespace pilot::check
