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
  // Both texts are held as views, not copies, so whatever they point at must outlive the source.
  // The test below passes string literals, which do.
  edited_source(std::string_view before, std::string_view after) : before_(before), after_(after) {}
  size_t read_at(int64_t offset, unsigned char* into, size_t room) override {
    // Only a read at offset 0 with room for more than 3 bytes counts as the start of a reading.
    // The look for a mark starts at offset 0 too, and counting it would hand `after_` to the first
    // reading already. The switch therefore rests on each reading making just one such read.
    if (offset == 0 && room > 3) readings_++;  // a reading starts (the first look is for a mark)
    // A count of 0 (only the mark looked for so far) or 1 gives the old text, and from 2 on the
    // new one. The choice is made afresh at every call, so later reads of the second reading, at
    // offsets above 0, stay with `after_`.
    std::string_view bytes = readings_ > 1 ? after_ : before_;
    // At or past the end the answer is 0 bytes. This must come before the subtraction below, which
    // is unsigned and would wrap to a huge length for an offset beyond the text.
    if (static_cast<size_t>(offset) >= bytes.size()) return 0;
    // The last piece may be shorter than the room offered: with the 6 bytes of "T:one\n", a read
    // at offset 4 with room for 10 copies 2.
    size_t n = std::min(room, bytes.size() - static_cast<size_t>(offset));
    std::copy_n(bytes.data() + offset, n, into);
    return n;
  }
  bool can_reposition() const override { return true; }
  // Since the source itself reports no change, the tests can only pass when the checker notices
  // the edit from the bytes of its two readings.
  bool is_unchanged() override { return true; }  // as a file edited within its clock's tick

 private:
  std::string_view before_, after_;
  // Counts the readings begun, not the calls to read_at. It is not reset, so a source object
  // serves for one check only.
  int readings_ = 0;
};

// "line:column rule" for every finding, all rules on.
std::vector<std::string> found(const std::string& lesson) {
  check_options all;
  // Rules that are off by default, such as keyword_overlap, are turned on here as well. A lesson
  // checked through this helper therefore has to satisfy every rule, not only the one a case is
  // about.
  for (int i = 0; i < RULE_COUNT; i++) all.rules.set(static_cast<rule_id>(i), true);
  check_result result = check_lesson("lesson.pil", lesson, all);
  // This has to be EXPECT: gtest's ASSERT macros return without a value, so they do not compile in
  // a function that returns a list. A refused lesson is reported as a failure here, and the list
  // is still built and compared.
  EXPECT_EQ("", result.problem);
  std::vector<std::string> out;
  for (const finding& f : result.findings) {
    // The text uses `column`, not `source_column`, and the rule's public name, so an expected
    // entry reads like "3:1 unreachable". Message, notes and fix are left out; tests that care for
    // them call check_lesson themselves.
    out.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " +
                  rule_of(f.rule).name);
  }
  return out;
}

using list = std::vector<std::string>;

TEST(Checker, RefusesWhatIsNoLesson) {
  // The NUL is added as a counted string because a literal turned into a std::string would end at
  // it. The "\x7f" stands in a literal of its own because a hex escape takes in every hex digit
  // that follows, and the E of "ELF" is one.
  std::string binary = "T:a\n" + std::string(1, '\0') +
                       "\x7f"
                       "ELF";
  EXPECT_EQ("holds NUL bytes, as a binary file does: it is not a lesson",
            check_lesson("x", binary).problem);
  // With its "T:" this line has 70002 characters, well past the 65536 that the message names.
  std::string huge = "T:" + std::string(70000, 'x') + "\n";
  EXPECT_EQ("line 1 is longer than 65536 characters: this is not a lesson",
            check_lesson("x", huge).problem);
  // The limit counts a line's characters, not its line end, whichever line end it has.
  for (const char* end : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::Message() << "line end of " << std::string(end).size() << " bytes");
    // "R:" takes 2 characters and the x's the rest, so without its line end the line is exactly at
    // the limit. If the checker counted the line end, the "\n" and "\r\n" rounds would be refused
    // at the next line.
    std::string longest = "R:" + std::string(MAX_CHECKED_LINE_BYTES - 2, 'x') + end;
    EXPECT_EQ("", check_lesson("x", longest).problem);
    // Three more characters in front put the same line over the limit, so the limit is tested from
    // both sides with each line end.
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
  // Freshly made options hold the defaults, so this and the next two checks also pin which rules a
  // caller gets, and may change, without asking.
  EXPECT_FALSE(options.rules.is_on(rule_id::keyword_overlap));       // off unless asked for
  // set() tells by its result whether the change was taken. For this rule it gives false and
  // leaves the rule on, which the finding expected below confirms.
  EXPECT_FALSE(options.rules.set(rule_id::label_not_found, false));  // errors stay on
  EXPECT_TRUE(options.rules.set(rule_id::keyword_case, false));
  // `Rome rome` lacks only `ROME`, which is the matter of keyword-upper-case, and nothing about it
  // may be reported under these options. The jump to a label that does not exist must still be
  // reported, although turning its rule off was tried above.
  check_result result = check_lesson("x", "A:\nM: Rome rome\nJ: *NOWHERE\n", options);
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(rule_id::label_not_found, result.findings[0].rule);
  EXPECT_EQ(find_rule("keyword-case"), rule_id::keyword_case);
  // An unknown name gives the value `count`, so a caller has to compare with it before using the
  // result as a rule.
  EXPECT_EQ(find_rule("no-such-rule"), rule_id::count);
}

TEST(Checker, PlacesAsAnEditorShowsThem) {
  // The long line is two lines for pilot; findings below it name the editor's line.
  std::string lesson = "T:" + std::string(300, 'x') + "\nJ: *GONE\n";
  check_result result = check_lesson("x", lesson);
  // The count is asserted, not expected, because the lines below index the findings; going on with
  // fewer would read past the end of the vector.
  ASSERT_EQ(3u, result.findings.size());
  EXPECT_EQ(rule_id::long_line, result.findings[0].rule);
  EXPECT_EQ(1, result.findings[0].line);
  EXPECT_EQ(256, result.findings[0].column);
  EXPECT_EQ(rule_id::unknown_statement, result.findings[1].rule);  // the rest, "xxx...", runs alone
  EXPECT_EQ(1, result.findings[1].line);
  EXPECT_EQ(256, result.findings[1].column);
  // For the part that was split off, both columns count from the start of the editor's line.
  // Counted from the start of pilot's own line, this would be 1.
  EXPECT_EQ(256, result.findings[1].source_column);
  EXPECT_EQ(rule_id::label_not_found, result.findings[2].rule);
  // Here the split must not show: a count of pilot's lines would give 3.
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
  // `name` only labels a failure; `before` and `after` are what the first and the second reading
  // get.
  struct edit {
    const char* name;
    const char* before;
    const char* after;
  };
  // The edits differ in what they leave alone. Renaming a label keeps the length and the number of
  // labels. Turning `two` into `twx` keeps even more: 12 bytes, two lines and no label in both
  // texts, so only a comparison that takes in the bytes themselves can tell the readings apart.
  // The last edit leaves the old text whole and only adds to it.
  const edit edits[] = {
      {"a label line renamed", "J: *AAAA\n*AAAA\nT:x\n", "J: *AAAA\n*BBBB\nT:x\n"},
      {"a line made a label", "J: *A\n*A\nT:x\n", "J: *A\n*A\n*B\n"},
      {"a letter changed", "T:one\nT:two\n", "T:one\nT:twx\n"},
      {"a line added", "T:one\n", "T:one\nT:two\n"},
  };
  for (const edit& e : edits) {
    SCOPED_TRACE(e.name);
    // Each case needs a source of its own, since the count of readings lives in the object and a
    // used one would give `after` from the start.
    edited_source source(e.before, e.after);
    check_result result = check_source("lesson.pil", source);
    EXPECT_EQ("changed while it was being checked", result.problem);
    // The version that returns a result drops what it found when the lesson changed. The version
    // with a sink cannot do so, since its findings are handed over as they are made.
    EXPECT_TRUE(result.findings.empty());
  }
}

// One row of the tables below: `name` is shown when the case fails, and `want` is the whole output
// expected of found(), in order of line and column. An empty `want` says that the lesson must
// bring no finding at all.
struct flow_case {
  const char* name;
  // A plain pointer that ends at the first NUL and owns nothing. A lesson with a NUL in it cannot
  // be written as a row, and text built at run time has to be kept alive by the test.
  const char* lesson;
  list want;
};

TEST(Checker, WalksTheLessonsPaths) {
  // Many rows are pairs that differ in one line, which shows what the rule hangs on. In the retry
  // loop with a count, #T is 1, 2 and 3 after each try, and 3 < 3 lets the learner out, so nothing
  // is reported. In the recursion with an end, #N goes from 3 to 0 over three nested calls, so the
  // finding is `recursion`; without the condition the calls go on until `nesting-depth`, and the
  // E: after the first call is never reached.
  const flow_case cases[] = {
      {"straight", "T:a\nT:b\n", {}},
      {"after the end", "T:a\nE:\nT:never\nR: remarks are not reported\n", {"3:1 unreachable"}},
      {"jumped over", "J: *ON\nT:never\nT:never\n*ON\nT:a\n", {"2:1 unreachable"}},
      {"routine below its E:", "U: *R\nE:\n*R\nT:in\nE:\n", {}},
      {"run into a routine", "U: *R\n*R\nT:in\nE:\n", {"2:1 fall-into-routine"}},
      {"run into a routine's remarks",
       "U: *R\nR: the routine\n\nR: more\n*R\nT:in\nE:\n",
       {"2:1 fall-into-routine"}},
      {"a routine with no E:", "U: *R\nE:\n*R\nT:in\n", {"2:1 unreachable", "3:1 routine-no-end"}},
      {"Y before any M:", "TY:a\nA:\nM: yes Yes YES\nTN:b\n", {"1:2 yn-before-match"}},
      {"Y in a routine called after M:",
       "A:\nM: yes Yes YES\nU: *MARK\nE:\n*MARK\nTY:right\nE:\n",
       {}},
      {"Y after a routine that matches", "U: *ASK\nTY:yes\nE:\n*ASK\nA:\nM: yes Yes YES\nE:\n", {}},
      {"retry loop", "*Q\nA:\nM: yes Yes YES\nJN: *Q\n", {"2:1 retry-loop"}},
      {"retry loop through a routine",
       "*Q\nU: *ASK\nJN: *Q\nE:\n*ASK\nA:\nM: yes Yes YES\nE:\n",
       {"2:1 retry-loop"}},
      {"retry loop with a count",
       "*Q\nC: #T = #T + 1\nA:\nM: yes Yes YES\nJY: *OK\nJ(#T < 3): *Q\n*OK\n",
       {}},
      {"retry loop left by the answer's number", "*Q\nA: #N\nJ(#N <> 4): *Q\n", {"2:1 retry-loop"}},
      {"loop with no way out", "*L\nT:again\nJ: *L\n", {"3:1 endless-loop"}},
      {"recursion with an end",
       "C: #N = 3\nU: *R\nE:\n*R\nC: #N = #N - 1\nU(#N > 0): *R\nE:\n",
       {"6:1 recursion"}},
      {"recursion without one", "U: *R\nE:\n*R\nU: *R\n", {"2:1 unreachable", "4:1 nesting-depth"}},
  };
  // The trace names the case in a failure message, which otherwise shows only two lists. A failed
  // EXPECT does not end the loop, so one run shows every row that fails.
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

// Where a number is asked for but the lesson takes the answer for words: an M: tests it, or
// nothing reads its number.
TEST(Checker, NumberAnswersReportedWhereTheLessonTakesWords) {
  // All findings stand at column 4 of the A:, where the variable is named, because that is the
  // line to change. Typing the variable back does not count as reading its number, while computing
  // or comparing does. An M: outweighs a comparison: the third row has both and is still reported.
  const flow_case cases[] = {
      {"never computed with", "T:How old are you?\nA: #AGE\nT:Thank you.\n", {"2:4 accept-number"}},
      {"only typed back", "A: #AGE\nT:So you are #AGE.\n", {"1:4 accept-number"}},
      {"tested as words, though compared too",
       "T:Type yes or no.\nA: #N\nM: yes Yes YES\nT(#N = 1):one\n",
       {"2:4 accept-number"}},
      {"computed with", "T:How old are you?\nA: #AGE\nC: #NEXT = #AGE + 1\n", {}},
      {"compared", "T:What is 7 * 8?\nA: #N\nT(#N = 56):Right!\n", {}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

// A keyword without the forms learners type most is reported by default; one without only
// its capitals by keyword-upper-case (all rules are on here).
TEST(Checker, KeywordsInTheirCases) {
  // The column tells the two rules apart. In `M: Paris paris` only the capitals are missing, and
  // the finding is at column 10, the last form written; where the small or the capitalized form is
  // missing, it is at column 4, the first. The accented words are split over several literals
  // because the c or C after an escape is a hex digit and would be taken into it.
  const flow_case cases[] = {
      {"lower case only", "A:\nM: paris\n", {"2:4 keyword-case"}},
      {"capitalized only", "A:\nM: Paris\n", {"2:4 keyword-case"}},
      {"capitals only", "A:\nM: PARIS\n", {"2:4 keyword-case"}},
      {"no capitalized form", "A:\nM: paris PARIS\n", {"2:4 keyword-case"}},
      {"no capitals", "A:\nM: Paris paris\n", {"2:10 keyword-upper-case"}},
      {"every form", "A:\nM: Paris paris PARIS\n", {}},
      {"accented, every form",
       "A:\nM: \xC3\x89"
       "cole \xC3\xA9"
       "cole \xC3\x89"
       "COLE\n",
       {}},
      {"accented, one form",
       "A:\nM: \xC3\xA9"
       "cole\n",
       {"2:4 keyword-case"}},
      {"letters with no case the checker knows", "A:\nM: \xD0\xBC\xD0\xB8\xD1\x80\n", {}},
      {"a reference", "C: $A=x\nA:\nM: $A\n", {}},
      {"a comma first", "A:\nM: yes,\n", {"2:4 keyword-comma"}},
  };
  // Since found() turns every rule on, the rows with an empty list show that both keyword rules
  // are silent, the one for capitals included.
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

// The forms a line lacks are added in one fix, behind each keyword; a line with no room for
// them gets none, and a note says where they can go.
TEST(Checker, KeywordFormsAddedInOneFixWithinTheLine) {
  check_result result = check_lesson("x", "A:\nM: yes okay\n");
  ASSERT_EQ(1u, result.findings.size());
  // This refers into the vector inside `result`, so it holds only until `result` is assigned again
  // further down.
  const finding& f = result.findings[0];
  EXPECT_EQ(
      "`yes` and `okay` leave out ways of writing them: matching tells upper and lower case "
      "apart, so `Yes` and `Okay` match no keyword",
      f.message);
  ASSERT_TRUE(f.has_fix);
  // Both keywords are served by one piece of text. It starts right behind `yes` and takes the
  // place of " okay", which is why it contains `okay` again; the note shows the line that comes of
  // it.
  EXPECT_EQ(" Yes YES okay Okay OKAY", f.fix.text);
  ASSERT_EQ(1u, f.notes.size());
  EXPECT_EQ("did you mean `M: yes Yes YES okay Okay OKAY`?", f.notes[0].message);
  std::string full = "A:\nM: Rome" + std::string(236, ' ') + "x1\n";  // 248 characters
  // The assignment replaces the vector that `f` refers into, so `f` must not be used from here on.
  result = check_lesson("x", full);
  // The finding is looked up by column 4, where `Rome` starts, and not by index, so the check
  // holds whatever else is reported for this line.
  auto rome = std::find_if(result.findings.begin(), result.findings.end(),
                           [](const finding& g) { return g.column == 4; });
  // This has to stop the test when nothing is found, since the next lines follow the iterator.
  ASSERT_NE(result.findings.end(), rome);
  EXPECT_FALSE(rome->has_fix);
  ASSERT_EQ(1u, rome->notes.size());
  EXPECT_EQ(
      "this line has no room for more keywords: put them on an `MN:` line below it, which looks "
      "for them when this line finds none",
      rome->notes[0].message);
}

// Each group sets a fault beside close relatives that are sound. A raise of #S after an M: is
// reported because a CY: raised #S earlier, which makes it a score; the same line with #T, which
// no CY: touches, passes as a count of tries. A counter set to 0 below the label is reported
// because each round takes it from 0 to 1, so 1 < 3 sends the learner back for ever; set above the
// label, it is sound.
TEST(Checker, TheNewRulesAndTheirSoundForms) {
  const flow_case cases[] = {
      // match-replaced
      {"an M: replaced", "A:\nM: cat Cat CAT\nM: dog Dog DOG\nTY:x\n", {"3:1 match-replaced"}},
      {"an N after a second M:",
       "A:\nM: cat Cat CAT\nTY:a\nM: dog Dog DOG\nTY:b\nTN:c\n",
       {"6:2 match-replaced"}},
      {"a second M: below a JY:",
       "A:\nM: not Not NOT\nJY: *T\nM: good Good GOOD\nTY:a\nTN:b\n*T\n",
       {}},
      {"the N above the second M:", "A:\nM: cat Cat CAT\nTY:a\nTN:c\nM: dog Dog DOG\nTY:b\n", {}},
      {"MN: looks again", "A:\nM: cat Cat CAT\nMN: dog Dog DOG\nTY:x\n", {}},
      {"tested between", "A:\nM: cat Cat CAT\nTY:x\nM: dog Dog DOG\nTY:y\n", {}},
      {"a new answer between",
       "A:\nM: cat Cat CAT\nA:\nM: dog Dog DOG\nTY:x\n",
       {"4:1 match-replaced"}},
      {"run on into a label",
       "A:\nM: cat Cat CAT\n*ON\nM: dog Dog DOG\nTY:x\n",
       {"4:1 match-replaced"}},
      {"a routine between",
       "A:\nM: cat Cat CAT\nU: *R\nM: dog Dog DOG\nTY:x\nE:\n*R\nTY:y\nE:\n",
       {}},
      // match-unconditional: the line right after an M:, and its sound forms
      {"a T: after M:", "A:\nM: cat Cat CAT\nT:Right!\nTN:No.\n", {"3:1 match-unconditional"}},
      {"a T: after the tests", "A:\nM: cat Cat CAT\nTY:Right!\nTN:No.\nT:Next.\n", {}},
      {"an empty T: after M:", "A:\nM: cat Cat CAT\nT:\nTY:Right!\n", {}},
      {"a score given by every answer",
       "A:\nM: cat Cat CAT\nCY: #S = #S + 1\nA:\nM: dog Dog DOG\nC: #S = #S + 1\nTY:x\n",
       {"6:1 match-unconditional"}},
      {"a count of tries", "A:\nM: cat Cat CAT\nC: #T = #T + 1\nTY:x\n", {}},
      {"a score among the replies",
       "A:\nM: cat Cat CAT\nCY: #S = #S + 1\nA:\nM: dog Dog DOG\nTY:x\nC: #S = #S + 1\nTN:y\n",
       {"7:1 match-unconditional"}},
      {"a score after a jump",
       "A:\nM: cat Cat CAT\nCY: #S = #S + 1\nA:\nM: dog Dog DOG\nJN: *N\nC: #S = #S + 1\n*N\n",
       {}},
      // match-before-accept: the M: above its A:, its Y below
      {"an M: above its A:",
       "A:\nM: cat Cat CAT\nTY:a\nM: dog Dog DOG\nA:\nTY:b\n",
       {"4:1 match-before-accept"}},
      {"an M: above an A: and an M:",
       "A:\nM: cat Cat CAT\nA:\nM: dog Dog DOG\nTY:b\n",
       {"4:1 match-replaced"}},
      // keyword-punctuation and the separators of keyword-comma
      {"a full stop", "A:\nM: Paris. paris PARIS\nTY:x\n", {"2:9 keyword-punctuation"}},
      {"a stop inside", "A:\nM: u.s. U.s. U.S.\nTY:x\n", {}},
      {"a bar", "A:\nM: yes|no\nTY:x\n", {"2:4 keyword-comma"}},
      // value-quotes and value-plus
      {"a value in quotes", "C: $C=\"Rome\"\nT:$C\n", {"1:7 value-quotes"}},
      {"quotes in a value", "C: $C=He said \"hi\"\nC: $D=\"a\" or \"b\"\nT:$C$D\n", {}},
      {"a value joined with +", "C: $A=x\nC: $F=$A + $A\nT:$F\n", {"2:10 value-plus"}},
      {"a sum in a text", "C: $S=2 + 2 is 4\nT:$S\n", {}},
      // loop-counter: a counter set again each time round, or never changed; its sound forms
      {"a counter set again",
       "*ASK\nC: #T = 0\nA:\nM: yes Yes YES\nJY: *OK\nC: #T = #T + 1\nJ(#T < 3): *ASK\n*OK\n",
       {"2:1 loop-counter"}},
      {"a counter never changed",
       "C: #T = 0\n*ASK\nA:\nM: yes Yes YES\nJY: *OK\nJ(#T < 3): *ASK\n*OK\n",
       {"6:1 loop-counter"}},
      {"a counter set before the label",
       "C: #T = 0\n*ASK\nA:\nM: yes Yes YES\nJY: *OK\nC: #T = #T + 1\nJ(#T < 3): *ASK\n*OK\n",
       {}},
      {"each question's tries counted afresh",
       "C: #Q = 0\n*NEXT\nC: #T = 0\n*ASK\nA:\nM: yes Yes YES\nJY: *OK\nC: #T = #T + 1\n"
       "J(#T < 3): *ASK\n*OK\nC: #Q = #Q + 1\nJ(#Q < 5): *NEXT\n",
       {}},
      {"a flag an answer sets",
       "*L\nA:\nC: #T = 0\nM: yes Yes YES\nCY: #T = 2\nJ(#T = 0): *L\n",
       {}},
      {"a flag set on one way only",
       "C: #D = 0\n*L\nA:\nM: yes Yes YES\nJN: *S\nC: #D = 1\n*S\nJ(#D = 0): *L\n",
       {}},
      // yn-after-jump, and the label that lets the jump come back
      {"a Y below JY:", "A:\nM: yes Yes YES\nJY: *N\nTY:a\nTN:b\n*N\n", {"4:2 yn-after-jump"}},
      {"an N below EN:", "A:\nM: yes Yes YES\nEN:\nTN:b\nTY:a\n", {"4:2 yn-after-jump"}},
      {"a Y below the label", "A:\nM: yes Yes YES\nJY: *N\nTN:b\n*N\nTY:a\n", {}},
      {"a Y after a new M:", "A:\nM: yes Yes YES\nJY: *N\nM: nope Nope NOPE\nTY:a\n*N\n", {}},
      // match-own-answer, and a variable that holds the right answer
      {"the answer's own variable",
       "A: $A\nM: $A Paris\nTY:x\n",
       {"2:4 match-own-answer", "2:7 keyword-case"}},
      {"an empty answer told apart", "A: $A\nM: $A\nTN:empty\n", {}},
      {"a right answer in a variable", "C: $R=Paris\nA: $A\nM: $R\nTY:x\n", {}},
      // continuation-line told at the line that stands between a T: and its continuation
      {"a C: between TY: and its continuation",
       "A:\nM: yes Yes YES\nTY:a\nC: #N = 1\n:b\n",
       {"4:1 continuation-line"}},
      {"a CY: between TN: and its continuation",
       "A:\nM: yes Yes YES\nTN:a\nCY: #N = 1\n:b\n",
       {"4:1 continuation-line"}},
      {"a CY: between TY: and its continuation",
       "A:\nM: yes Yes YES\nTY:a\nCY: #N = 1\n:b\nTN:c\n",
       {}},
      {"a C: below the continuation", "A:\nM: yes Yes YES\nTY:a\n:b\nTN:c\nC: #N = 1\nT:d\n", {}},
      // yn-condition
      {"a condition after Y", "A:\nM: yes Yes YES\nTY(#T = 1):x\n", {"3:3 yn-condition"}},
      {"a condition alone", "C: #T = 1\nT(#T = 1):x\n", {}},
      // accept-namesake: the answer in the namesake of the variable the lines below use
      {"$ accepted, # used",
       "A: $N\nT(#N = 8):x\nA: #N\n",
       {"1:4 accept-namesake", "2:3 undefined-on-some-paths"}},
      {"# created by C:", "C: #N = 1\nA: $N\nT(#N = 8):x\n", {}},
      {"another case used",
       "A: $Name\nT:Hi $NAME\n",
       {"1:4 accept-namesake", "2:6 undefined-variable"}},
      {"the answer's own used first",
       "A: $N\nT:$N\nT(#N = 8):x\nA: #N\n",
       {"3:3 undefined-on-some-paths"}},
      // right-answer-loop: a way back to the question a right answer takes too
      {"a right answer asked again",
       "*Q\nC: #T = #T + 1\nA:\nM: yes Yes YES\nTY:a\nT:b\nJ(#T < 3): *Q\n",
       {"6:1 right-answer-loop"}},
      {"a right answer let out",
       "*Q\nC: #T = #T + 1\nA:\nM: yes Yes YES\nTY:a\nJY: *N\nT:b\nJ(#T < 3): *Q\n*N\n",
       {}},
      {"a menu shown again",
       "*M\nA:\nM: yes Yes YES\nTY:a\nJN: *Q\nJ: *M\n*Q\n",
       {"2:1 retry-loop"}},
      // label-colon
      {"a label with a colon", "*A:\nJ: *B\n*B\n", {"1:3 label-colon"}},
      {"a label without", "*A\nJ: *B\n*B\n", {}},
      // yn-else: an N after a condition, where the M: has had its N already
      {"an N as an else",
       "A:\nM: yes Yes YES\nTY:a\nTN:b\nC: #S = 1\nT(#S > 1):c\nTN:d\n",
       {"7:2 yn-else"}},
      {"an N for the M:", "A:\nM: yes Yes YES\nTY:a\nC: #S = 1\nT(#S > 1):c\nTN:d\n", {}},
      // jump-to-routine: a J: to a part that ends the lesson, past lines meant to run
      {"a J: written for a U:",
       "J: *R\nT:never\nE:\n*R\nT:r\nE:\n",
       {"1:1 jump-to-routine", "2:1 unreachable"}},
      {"a J: over a part", "J: *MAIN\n*OLD\nT:old\nE:\n*MAIN\nT:m\nE:\n", {"3:1 unreachable"}},
      {"a J: to the end", "T:a\nJ: *END\nT:never\n*END\nE:\n", {"3:1 unreachable"}},
      // the same, where a routine tests the answer
      {"a Y after a condition, the routine having answered",
       "A:\nM: yes Yes YES\nU: *R\nC: #S = 1\nT(#S > 0):a\nTY:b\nE:\n*R\nTY:r\nE:\n",
       {"6:2 yn-else"}},
      {"an M: above its A:, a routine testing",
       "A:\nM: yes Yes YES\nU: *R\nM: no No NO\nA:\nU: *R\nE:\n*R\nTY:r\nE:\n",
       {"4:1 match-before-accept", "4:4 keyword-short"}},
      {"a J: written for a U:, to a loop",
       "J: *R\nT:never\nE:\n*R\nC: #T = 0\n*L\nC: #T = #T + 1\nJ(#T < 2): *L\nE:\n",
       {"1:1 jump-to-routine", "2:1 unreachable"}},
      // continuation-hidden
      {"after both answers",
       "A:\nM: yes Yes YES\nTY:a\nTN:b\n:c\nT:d\n",
       {"5:1 continuation-hidden"}},
      {"each answer told more", "A:\nM: yes Yes YES\nTY:a\n:a2\nTN:b\n:b2\n", {}},
      {"the last line typed", "A:\nM: yes Yes YES\nTY:a\n:see you\n", {"4:1 continuation-hidden"}},
      {"the last line typed before E:",
       "A:\nM: yes Yes YES\nTY:a\n:see you\nC: #X = 1\nE:\n",
       {"4:1 continuation-hidden"}},
      {"more typed after it", "A:\nM: yes Yes YES\nTY:a\n:more\nT:next\n", {}},
      {"after a condition on a number", "A: #N\nT(#N > 5):a\n:b\n", {}},
      {"in a routine", "U: *R\nE:\n*R\nA:\nM: yes Yes YES\nTY:a\n:b\nE:\n", {}},
      // name-characters
      {"accented letters in a name",
       "A: $\xC3\x89L\xC3\x88VE\nT:$\xC3\x89L\xC3\x88VE\n",
       {"1:4 name-characters", "2:3 name-characters"}},
      {"a full stop in a name",
       "A: $NAME.\nT:Hello $NAME.\n",
       {"1:4 name-characters", "2:9 name-characters"}},
      {"a name of plain letters", "A: $ELEVE\nT:$ELEVE.\n", {}},
      {"a C: names it", "C: #\xC3\x89 = 5\n", {"1:4 name-characters"}},
      // fall-into-branch
      {"a reply runs on into the other",
       "A:\nM: yes Yes YES\nJY: *R\nT:no\n*R\nT:yes\nJ: *N\n*N\nT:end\n",
       {"5:1 fall-into-branch"}},
      {"into the other, then into a label",
       "A:\nM: yes Yes YES\nJY: *R\nT:no\n*R\nT:yes\n*N\nT:end\n",
       {"5:1 fall-into-branch"}},
      {"a J: over the other branch",
       "A:\nM: yes Yes YES\nJY: *R\nT:no\nJ: *N\n*R\nT:yes\nJ: *N\n*N\nT:end\n",
       {}},
      {"lines jumped over, then the next question",
       "A:\nM: yes Yes YES\nJN: *N\nT:bonus\n*N\nT:next?\nA:\n",
       {}},
      {"lines jumped over, then the end",
       "A:\nM: yes Yes YES\nJN: *END\nT:bonus\n*END\nT:bye\nE:\n",
       {}},
      // continuation-line after a conditional J:, and numbers alone that wrap
      {"a continuation line after JY:",
       "A:\nM: yes Yes YES\nJY: *R\n:never typed\n*R\nT:x\n",
       {"4:1 continuation-line"}},
      {"a T: after JY:", "A:\nM: yes Yes YES\nJY: *R\nT:typed\n*R\nT:x\n", {}},
      {"numbers alone that wrap", "C: #A = 3600 * 24\n", {"1:9 number-overflow"}},
      {"a number written too large",
       "C: #A = 40000\nT(#A > -40000):x\n",
       {"1:9 number-overflow", "2:8 number-overflow"}},
      {"the largest numbers", "C: #A = 32767\nC: #B = -32768\nC: #C = 0032767\n", {}},
      {"a loop that doubles too far",
       "C: #I = 1\nC: #G = 1\n*L\nC: #I = #I + 1\nC: #G = #G * 2\nJ(#I <= 16): *L\n",
       {"6:1 number-overflow"}},
      {"a loop that stops in time",
       "C: #I = 1\nC: #G = 1\n*L\nC: #I = #I + 1\nC: #G = #G * 2\nJ(#I <= 14): *L\n",
       {}},
      {"a loop that asks",
       "C: #G = 1\n*L\nA: #I\nC: #G = #G * 2\nJ(#I > 0): *L\n",
       {"3:1 retry-loop"}},
      {"a loop the answer ends",
       "A: #N\nC: #G = 1\nC: #I = 0\n*L\nC: #I = #I + 1\nC: #G = #G * 2\nJ(#I < #N): *L\n",
       {}},
      {"through a number in a variable",
       "C: #H = 60 * 60\nC: #D = #H * 24\n",
       {"2:9 number-overflow"}},
      {"numbers alone that fit", "C: #A = 60 * 24\n", {}},
      // zero-divisor
      {"a count that one way leaves 0",
       "C: #N = 0\nA:\nM: yes Yes YES\nJY: *END\nC: #N = #N + 1\n*END\nC: #A = 10 / #N\n",
       {"7:14 zero-divisor"}},
      {"a count set on every way", "C: #N = 0\nC: #N = #N + 1\nC: #A = 10 / #N\n", {}},
      {"a guarded division",
       "C: #N = 0\nA:\nM: yes Yes YES\nCY: #N = 1\nC(#N > 0): #A = 10 / #N\n",
       {}},
      {"a guard that jumps",
       "C: #N = 0\nA:\nM: yes Yes YES\nCY: #N = 1\nJ(#N = 0): *END\nC: #A = 10 / #N\n*END\n",
       {}},
      {"an answer as the divisor", "A: #N\nC: #A = 10 / #N\n", {}},
      // routine-at-start
      {"a routine first",
       "*R\nT:hi\nE:\nU: *R\nT:q\n",
       {"1:1 routine-at-start", "4:1 unreachable"}},
      {"a routine after remarks",
       "R: greetings\n*R\nT:hi\nE:\nU: *R\n",
       {"2:1 routine-at-start", "5:1 unreachable"}},
      {"a routine jumped over", "J: *MAIN\n*R\nT:hi\nE:\n*MAIN\nU: *R\n", {}},
      {"a label no U: names", "*START\nT:hi\nE:\n", {}},
  };
  // With every rule on, a row has to avoid faults it is not about. That is why the keywords are
  // written in three forms, as in `yes Yes YES`, and why `no No NO` brings a keyword-short finding
  // into its row. A new rule, or a wider one, can add findings to rows of any group here.
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole list is compared, so a finding too many fails a row just as a missing one does.
    // The column is part of it: in the yn- rules, for instance, 2 is the place of the Y or N
    // behind the statement's letter.
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

// Parts of a menu reached by J: that end the lesson, where the menu means to be come back to.
TEST(Checker, MenuPartsThatEndTheLesson) {
  // Kept in a named string because the table below stores only the pointer from c_str(). The
  // string must live, unchanged, until the loop has run.
  const std::string menu_by_jumps =
      "*MENU\nA: #C\nJ(#C = 1): *ONE\nJ(#C = 2): *TWO\nE(#C = 3):\nJ: *MENU\n"
      "*ONE\nT:one\nE:\n*TWO\nT:two\nE:\n";
  const flow_case cases[] = {
      {"parts by J:, a way out of its own",
       menu_by_jumps.c_str(),
       {"3:1 menu-part-end", "4:1 menu-part-end"}},
      {"parts by U:",
       "*MENU\nA: #C\nU(#C = 1): *ONE\nU(#C = 2): *TWO\nE(#C = 3):\nJ: *MENU\n"
       "*ONE\nT:one\nE:\n*TWO\nT:two\nE:\n",
       {}},
      {"a part that asks",
       "*MENU\nA:\nM: quiz Quiz QUIZ\nJY: *QUIZ\nJ: *MENU\n*QUIZ\nT:2 + 2?\nA:\nE:\n",
       {"2:1 retry-loop", "4:1 menu-part-end"}},
      {"the endings of a story",
       "*FORK\nA:\nM: left Left LEFT\nJY: *LEFT\nJ: *FORK\n*LEFT\nT:You are home.\nE:\n",
       {"2:1 retry-loop"}},
      {"parts that come back",
       "*MENU\nA: #C\nJ(#C = 1): *ONE\nE(#C = 3):\nJ: *MENU\n*ONE\nT:one\nJ: *MENU\n",
       {}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
}

// A variable that C: lines compute from answers carries their range on to the lines that
// compute with it.
TEST(Checker, NumbersThatPassTheLimitThroughComputedVariables) {
  // The range of an answer is carried through C: lines, and also through a variable that holds a
  // plain number, as #K does. In these rows it is not carried through a variable that adds to
  // itself or one that an A: fills as well; those later lines bring no finding.
  const flow_case cases[] = {
      {"through a computed variable",
       "A: #AGE\nC: #DAYS = #AGE * 365\nC: #HOURS = #DAYS * 24\n",
       {"2:12 number-overflow", "3:13 number-overflow"}},
      {"a number in a variable", "A: #A\nC: #K = 365\nC: #D = #A * #K\n", {"3:9 number-overflow"}},
      {"a count is not followed", "A: #A\nC: #N = #N + #A\nC: #B = #N * 1000\n", {}},
      {"filled by A: too", "A: #A\nC: #B = #A * 10\nA: #B\nC: #C = #B * 100\n", {}},
      {"small enough", "A: #A\nC: #B = #A * 2\nC: #C = #B + 1\n", {}},
  };
  for (const flow_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, found(c.lesson));
  }
  // The first row again, under the default options and through check_lesson, because found()
  // leaves out the message.
  check_result result =
      check_lesson("x", "A: #AGE\nC: #DAYS = #AGE * 365\nC: #HOURS = #DAYS * 24\n");
  ASSERT_EQ(2u, result.findings.size());
  // Worked through: 4 * 365 is 1460, and 1460 * 24 is 35040, which wraps to 35040 - 65536 =
  // -30496. With 3 the result is 26280 and still fits, so 4 is the smallest answer that passes.
  // The message names #AGE, which the learner types, and not #DAYS, which the line reads.
  EXPECT_EQ(
      "`#DAYS * 24` passes 32767 once `#AGE` holds 4, the smallest answer that does: pilot's "
      "numbers go no higher and wrap round, so 4 gives -30496 instead of 35040",
      result.findings[1].message);
}

TEST(Checker, AnInstructionOnALabelLine) {
  // The label's name runs to the end of its line, so `J: *ASK` does not find `*ASK R: the
  // question`, and the second row gets a label-not-found too. In the first row the jump names the
  // whole line and is found, yet the instruction is still reported, at column 6 where it begins. A
  // remark that the jumps repeat is taken as part of the name.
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
    // The last routine calls nothing, which keeps the nest at exactly eleven calls and leaves one
    // place to report.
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

// A Y after a new answer that an M: put before its A: was meant to test: the note points at it.
TEST(Checker, AnEarlyMatchIsToldOfAtItsLine) {
  // The M: above the A: is the line to change: the Y below goes by the answer before.
  check_result result =
      check_lesson("x", "A:\nM: cat Cat CAT\nTY:a\nT:Next?\nM: dog Dog DOG\nA:\nTY:b\n");
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(rule_id::match_before_accept, result.findings[0].rule);
  EXPECT_EQ(5, result.findings[0].line);
  // Turned off, the Y is told of instead, with a note at the M:.
  check_options options;
  // Unlike label_not_found, this rule can be turned off, and the findings that follow depend on
  // that.
  options.rules.set(rule_id::match_before_accept, false);
  result =
      check_lesson("x", "A:\nM: cat Cat CAT\nTY:a\nT:Next?\nM: dog Dog DOG\nA:\nTY:b\n", options);
  ASSERT_EQ(1u, result.findings.size());
  EXPECT_EQ(rule_id::stale_match, result.findings[0].rule);
  ASSERT_EQ(2u, result.findings[0].notes.size());
  EXPECT_EQ(5, result.findings[0].notes[1].line);
}

}  // namespace

}  // namespace pilot::check
