// The pilot-test command in-process, over files in a fresh folder: the whole standard output,
// standard error and exit status of each run.
#include "tester/command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/output.h"
#include "clock_text.h"
#include "command_run.h"
#include "scratch_folder.h"
#include "tester/lesson_file.h"
#include "tester/page_record.h"
#include "tester/zip_fixture.h"

namespace pilot::tester {

namespace {

// Runs in the folder, so that reports name the files as the arguments do.
class PilotTest : public testing::Test {
 protected:
  // Remembers the working directory before leaving it, so that TearDown can go back. The fatal
  // ASSERTs matter here: when one fails, googletest skips the test's body, so no test writes its
  // files or runs the command in the wrong folder.
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    previous = here;
    ASSERT_EQ(0, chdir(folder.path.c_str()));
  }
  // Runs before the fixture's members are destroyed, so the process has left the scratch folder by
  // the time `folder` goes away. `previous` comes from getcwd and is absolute, so the way back
  // works from any subfolder in which a failed ASSERT left the test.
  void TearDown() override { EXPECT_EQ(0, chdir(previous.c_str())); }

  // Uses the overload that takes standard input and the clock from the process, so it suits runs
  // that neither read typed answers nor stamp a record. Runs with --record go through run_typed,
  // which fixes both.
  command_result run(const std::vector<std::string>& args) {
    return run_command([&](output& out, output& err) { return run_pilot_test(args, out, err); });
  }

  // The time of a run_typed, and the record's texts of it.
  static constexpr std::time_t CLOCK = 1798220412;
  // Both texts are derived from CLOCK, so a changed CLOCK moves the expectations with it. The
  // first is the minute in a record's scenario name, the second the full UTC time of its `date:`
  // line.
  const std::string clock_minute = utc_text(CLOCK, "%Y-%m-%d %H:%M");
  const std::string clock_date = utc_text(CLOCK, "%Y-%m-%dT%H:%M:%SZ");

  // A run with `typed` on its standard input, at CLOCK.
  command_result run_typed(const std::vector<std::string>& args, const std::string& typed) {
    // `input` owns the descriptor that `process` merely borrows. It has to live until run_command
    // has returned, which it does as a local of this function.
    typed_input input(typed);
    EXPECT_EQ("", input.problem());
    test_process process;
    process.input_fd = input.fd();
    process.now = CLOCK;
    return run_command(
        [&](output& out, output& err) { return run_pilot_test(args, process, out, err); });
  }

  // googletest builds a new fixture object for each test, so the tests get separate folders and
  // can reuse names such as greeting.pil without seeing one another's files.
  scratch_folder folder;
  std::string previous;
};

// What follows the message of a usage error, as every tool prints it.
const std::string USAGE_TAIL =
    "Usage: pilot-test [OPTIONS] FILE...\n"
    "       pilot-test --record FILE [--force] [--learner '$VAR'] [--score '#VAR'] LESSON\n"
    "       pilot-test --results|--report FILE [--lesson FILE] RECORD...\n"
    "Try 'pilot-test --help' for more.\n";

// A quiz of two questions with a score, and a third question that the quiz-takers below
// never reach.
constexpr const char* QUIZ =
    "T:Name?\n"
    "A: $NAME\n"
    "C: #SCORE = 0\n"
    "T:Capital of France?\n"
    "A:\n"
    "M: Paris\n"
    "CY: #SCORE = #SCORE + 1\n"
    "T:$NAME, the capital of Italy?\n"
    "A:\n"
    "M: Rome\n"
    "CY: #SCORE = #SCORE + 1\n"
    "T:$NAME, you scored #SCORE.\n";

constexpr const char* GREETING =
    "T:Name?\n"
    "A: $NAME\n"
    "T:Hello, $NAME.\n"
    "T:Capital of France?\n"
    "A:\n"
    "M: Paris\n"
    "TY:Right!\n"
    "TN:No, Paris.\n";

// The `lesson:` line stands above the first scenario and so serves both. The first scenario states
// the whole output with `|` lines, the second uses fragments. A scenario is reported by the line
// its `scenario:` stands on: lesson on 1, a blank line on 2, so the first is 3 and the second,
// after its seven lines and a blank one, is 11.
TEST_F(PilotTest, PassingScenariosPrintOkAndTheCount) {
  folder.write("greeting.pil", GREETING);
  folder.write("greeting.scenarios",
               "lesson: greeting.pil\n"
               "\n"
               "scenario: right\n"
               "answer: Ann\n"
               "answer: Paris\n"
               "| Name?\n"
               "| > Hello, Ann.\n"
               "| Capital of France?\n"
               "| > Right!\n"
               "\n"
               "scenario: wrong\n"
               "answer: Bob\n"
               "answer: Lyon\n"
               "shows: Hello, Bob.\n"
               "shows line: No, Paris.\n"
               "never shows: Right!\n");
  // The scenario file is named without a folder because the process stands in the scratch folder,
  // so the report can be compared as a fixed text.
  command_result r = run({"greeting.scenarios"});
  EXPECT_EQ(
      "ok   greeting.scenarios:3: right\n"
      "ok   greeting.scenarios:11: wrong\n"
      "2 passed, 0 failed\n",
      r.out);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(TEST_PASSED, r.status);
}

// The lesson's output has no echo of what was typed, so the prompt "> " is directly followed by
// the next text, as in "> Hello, Ann.". The report puts the typed answers on rows of their own,
// marked in the column of the - and + signs, and these rows are no part of the comparison.
TEST_F(PilotTest, ADiffShowsTheAnswersWhereTheyWereTyped) {
  folder.write("greeting.pil", GREETING);
  folder.write("greeting.scenarios",
               "lesson: greeting.pil\n"
               "scenario: Lyon\n"
               "answer: Ann\n"
               "answer: Lyon\n"
               "| Name?\n"
               "| > Hello, Ann.\n"
               "| Capital of France?\n"
               "| > Right!\n");
  // Lyon does not match "M: Paris", so TN: prints and the last row differs. The named range 5-8 is
  // that of the four `|` lines: lesson on 1, scenario on 2, the answers on 3 and 4.
  command_result r = run({"greeting.scenarios"});
  EXPECT_EQ(
      "FAIL greeting.scenarios:2: Lyon\n"
      "     the output differs from lines 5-8 (- expected, + printed, > typed by the learner):\n"
      "         Name?\n"
      "       > Ann\n"
      "         > Hello, Ann.\n"
      "         Capital of France?\n"
      "       > Lyon\n"
      "       - > Right!\n"
      "       + > No, Paris.\n"
      "0 passed, 1 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
}

TEST_F(PilotTest, FailuresOfStatusFragmentsAndAnswers) {
  folder.write("greeting.pil", GREETING);
  folder.write("fatal.pil", "T:Age?\nA: #AGE\nT:never\n");
  folder.write("s.scenarios",
               "lesson: greeting.pil\n"
               "scenario: fragments\n"
               "answer: Ann\n"
               "answer: Paris\n"
               "answer: one too many\n"
               "shows: Right!\n"
               "shows: Hello\n"
               "shows: also not checked: the order is broken already\n"
               "never shows: Ann\n"
               "never shows: Lyon\n"
               "scenario: status\n"
               "lesson: fatal.pil\n"
               "answer: twelve\n"
               "scenario: a line after the prompt\n"
               "answer: Ann\n"
               "input ends\n"
               "shows line: No, Paris.\n");
  // In the last scenario the input ends at the second prompt, so nothing is typed there and "No,
  // Paris." shares its line with the prompt; `shows line:` then fails. The same `shows line:`
  // passes in PassingScenariosPrintOkAndTheCount, where Lyon was typed at that prompt. In the
  // second scenario, the scenario's own `lesson:` takes the place of the one at the top of the
  // file.
  command_result r = run({"s.scenarios"});
  EXPECT_EQ(
      "FAIL s.scenarios:2: fragments\n"
      "     line 7: the output does not show 'Hello' after 'Right!' (line 6); it comes before it\n"
      "     line 9: the output shows 'Ann' (its line 2)\n"
      "     the lesson ended without reading 1 of the 3 answers: 'one too many' (line 5)\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "       > Ann\n"
      "         > Hello, Ann.\n"
      "         Capital of France?\n"
      "       > Paris\n"
      "         > Right!\n"
      "FAIL s.scenarios:11: status\n"
      "     the exit status is 1, not 0 (a scenario without 'status:' expects 0)\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Age?\n"
      "       > twelve\n"
      "         > ** FATAL Error: Invalid format for numerical input!\n"
      "FAIL s.scenarios:14: a line after the prompt\n"
      "     line 17: no line of the output is 'No, Paris.' (a line has it behind the prompt "
      "'> ': write that too, or use 'shows:')\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "       > Ann\n"
      "         > Hello, Ann.\n"
      "         Capital of France?\n"
      "         > No, Paris.\n"
      "0 passed, 3 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
}

// Running out of answers is a failure unless the scenario says `input ends`; the lesson is then
// stopped at the question, and the report names the lesson's line that asks. The lone backslash at
// the end of the shown output means that it stops without a newline, here just behind the prompt.
TEST_F(PilotTest, ALessonThatWaitsForMoreAnswersStopsThere) {
  folder.write("greeting.pil", GREETING);
  folder.write("s.scenarios",
               "lesson: greeting.pil\n"
               "scenario: one answer short\n"
               "answer: Ann\n"
               "scenario: none at all\n"
               "scenario: trace\n"
               "trace: on\n"
               "input ends\n"
               "|   1 > T:Name?\n");
  // The third scenario lets the input end before the first answer, so $NAME stays empty and the
  // greeting becomes "Hello, .". With `trace: on` the numbered lesson lines and the closing dumps
  // belong to the compared output, so the single `|` line covers the first row and the rest
  // appears as additions.
  command_result r = run({"s.scenarios"});
  EXPECT_EQ(
      "FAIL s.scenarios:2: one answer short\n"
      "     the lesson asks for answer 2 on its line 5, but the scenario gives 1: add an "
      "'answer:' line, or write 'input ends' to let the input end there\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "       > Ann\n"
      "         > Hello, Ann.\n"
      "         Capital of France?\n"
      "         > \\\n"
      "FAIL s.scenarios:4: none at all\n"
      "     the lesson asks for an answer on its line 2, but the scenario gives none: add an "
      "'answer:' line, or write 'input ends' to let the input end there\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "         > \\\n"
      "FAIL s.scenarios:5: trace\n"
      "     the output differs from line 8 (- expected, + printed, > typed by the learner):\n"
      "           1 > T:Name?\n"
      "       + Name?\n"
      "       +   2 > A: $NAME\n"
      "       + >   3 > T:Hello, $NAME.\n"
      "       + Hello, .\n"
      "       +   4 > T:Capital of France?\n"
      "       + Capital of France?\n"
      "       +   5 > A:\n"
      "       + >   6 > M: Paris\n"
      "       +   7 > TY:Right!\n"
      "       +   8 > TN:No, Paris.\n"
      "       + No, Paris.\n"
      "       +\n"
      "       + Dump of symbol table:\n"
      "       + \t$NAME                ''\n"
      "       +\n"
      "       + Dump of label table:\n"
      "0 passed, 3 failed\n",
      r.out);
}

// A record of a learner who stopped mid-lesson passes where the lesson waits for the answer
// the learner never gave, and fails where the lesson no longer asks there.
TEST_F(PilotTest, ARecordSavedMidLessonPassesWhereTheLessonWaits) {
  // `input waits` is an expectation of its own: the scenario passes when the lesson asks for one
  // more answer after those given. The first scenario has `learner:` and `score:` lines but no
  // digest or variable names, and passes although the lesson keeps no score.
  folder.write("greeting.pil", GREETING);
  folder.write("s.scenarios",
               "lesson: greeting.pil\n"
               "scenario: Ann, 2026-12-25 17:40\n"
               "learner: Ann\n"
               "date: 2026-12-25T17:40:12Z\n"
               "score: 0 of 1\n"
               "answer: Ann\n"
               "input waits\n"
               "| Name?\n"
               "| > Hello, Ann.\n"
               "| Capital of France?\n"
               "| > \\\n"
               "scenario: no output written yet\n"
               "answer: Bo\n"
               "input waits\n"
               "scenario: the lesson ends before\n"
               "answer: Cy\n"
               "answer: Paris\n"
               "input waits\n");
  command_result r = run({"s.scenarios"});
  EXPECT_EQ(
      "ok   s.scenarios:2: Ann, 2026-12-25 17:40\n"
      "ok   s.scenarios:12: no output written yet\n"
      "FAIL s.scenarios:15: the lesson ends before\n"
      "     line 18: the lesson ended, but the scenario says it asks for another answer there "
      "('input waits')\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "       > Cy\n"
      "         > Hello, Cy.\n"
      "         Capital of France?\n"
      "       > Paris\n"
      "         > Right!\n"
      "2 passed, 1 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
  // -k limits the rewriting to one scenario. It has neither `|` lines nor fragments, so --update
  // adds the whole output behind its last line, and the unfinished prompt becomes "| > \" so that
  // the missing newline survives in the file.
  r = run({"--update", "-k", "no output", "s.scenarios"});
  EXPECT_EQ("ok   s.scenarios:12: no output written yet (output updated)\n1 passed, 0 failed\n",
            r.out);
  // The search text runs on into the next scenario's heading, which shows that the new lines were
  // put inside their own scenario and that nothing was inserted after them.
  EXPECT_NE(std::string::npos, folder.read("s.scenarios")
                                   .find("scenario: no output written yet\n"
                                         "answer: Bo\n"
                                         "input waits\n"
                                         "| Name?\n"
                                         "| > Hello, Bo.\n"
                                         "| Capital of France?\n"
                                         "| > \\\n"
                                         "scenario: the lesson ends before\n"));
}

// A run at the terminal becomes a record in one step, and the record replays as it stands.
TEST_F(PilotTest, RecordARunAtTheTerminal) {
  // The lesson lies in a subfolder while the record is written beside it, so the record's
  // `lesson:` line has to carry a path and cannot just repeat the file's name.
  ASSERT_EQ(0, mkdir((folder.path + "/lessons").c_str(), 0755));
  folder.write("lessons/greeting.pil", GREETING);
  command_result r =
      run_typed({"--record", "ann.scenarios", "lessons/greeting.pil"}, "Ann\nLyon\n");
  // The lesson is played as pilot plays it.
  EXPECT_EQ("Name?\n> Hello, Ann.\nCapital of France?\n> No, Paris.\n", r.out);
  // The notice goes to standard error because standard output is the terminal on which the lesson
  // is played; the learner sees there just what the lesson prints.
  EXPECT_EQ(
      "pilot-test: the record of the run, with 2 answers, is in 'ann.scenarios'; replay it with: "
      "pilot-test ann.scenarios\n",
      r.err);
  EXPECT_EQ(TEST_PASSED, r.status);
  EXPECT_EQ(
      "# The record of a run of \"greeting.pil\" at the terminal, saved by pilot-test --record.\n"
      "# Replay it with: pilot-test ann.scenarios\n"
      "lesson: lessons/greeting.pil\n"
      "digest: 3197f9a08510f77a\n"
      "scenario: at the terminal, " +
          clock_minute + "\n" + "date: " + clock_date +
          "\n"
          "answer: Ann\n"
          "answer: Lyon\n"
          "status: 0\n"
          "| Name?\n"
          "| > Hello, Ann.\n"
          "| Capital of France?\n"
          "| > No, Paris.\n",
      folder.read("ann.scenarios"));
  // The replay takes its answers from the record, so the plain run() without typed input is
  // enough.
  EXPECT_EQ("ok   ann.scenarios:5: at the terminal, " + clock_minute + "\n1 passed, 0 failed\n",
            run({"ann.scenarios"}).out);

  // Input that ends before the lesson does, as pilot takes it: the last answer again.
  folder.write("twice.pil", "A: $X\nA: $Y\nT:$X $Y\n");
  // With the record in a folder of its own, its `lesson:` must lead from there to the lesson,
  // hence "../twice.pil". Replaying it from the parent folder shows that the path is resolved from
  // the record's place, not from the working directory.
  ASSERT_EQ(0, mkdir((folder.path + "/records").c_str(), 0755));
  // "once" has no newline behind it and still counts as an answer. The second A: finds the input
  // ended and takes "once" again, so the record holds one answer and `input ends`, and its output
  // has two prompts in a row with no line break between them.
  r = run_typed({"--record", "records/twice.scenarios", "twice.pil"}, "once");
  EXPECT_EQ(TEST_PASSED, r.status) << r.err;
  // The comparison starts at `lesson:`, past the remark lines, whose text is already checked for
  // the first record.
  EXPECT_EQ(
      "lesson: ../twice.pil\n"
      "digest: 05d7064882880bc8\n"
      "scenario: at the terminal, " +
          clock_minute + "\n" + "date: " + clock_date +
          "\n"
          "answer: once\n"
          "input ends\n"
          "status: 0\n"
          "| > > once once\n",
      folder.read("records/twice.scenarios")
          .substr(folder.read("records/twice.scenarios").find("lesson:")));
  EXPECT_EQ(TEST_PASSED, run({"records/twice.scenarios"}).status);

  // The variables a learner page would name: the record says their values and names them.
  folder.write("quiz.pil", QUIZ);
  // Bo answers the name and Paris. At the third question the input has ended, Paris is taken again
  // and does not match Rome, so the score stays 1 of the 2 given by --out-of, which just reaches
  // the mastery score of 1.
  r = run_typed({"--record", "bo.scenarios", "--learner", "$NAME", "--score", "#SCORE", "--out-of",
                 "2", "--mastery", "1", "quiz.pil"},
                "Bo\nParis\n");
  EXPECT_EQ(TEST_PASSED, r.status) << r.err;
  // Just the part from `scenario:` up to `status:` is compared: the lines that say who, when, how
  // well and with which answers. The replay afterwards covers the output.
  std::string bo = folder.read("bo.scenarios");
  EXPECT_EQ("scenario: at the terminal, " + clock_minute + "\n" +
                "learner: Bo\n"
                "learner variable: $NAME\n"
                "date: " +
                clock_date +
                "\n"
                "score: 1 of 2\n"
                "score variable: #SCORE\n"
                "mastery: 1\n"
                "answer: Bo\n"
                "answer: Paris\n"
                "input ends\n",
            bo.substr(bo.find("scenario:"), bo.find("status:") - bo.find("scenario:")));
  EXPECT_EQ(TEST_PASSED, run({"bo.scenarios"}).status);  // Italy took Paris again, as pilot does
}

// The existing file is checked before the lesson is played, so a learner does not type a whole
// lesson and then lose the record. The refusal counts as a usage error and leaves the file's text
// as it was.
TEST_F(PilotTest, ARecordNeverReplacesAFileUnlessForced) {
  folder.write("greeting.pil", GREETING);
  folder.write("kept.scenarios", "the teacher's own\n");
  command_result r = run_typed({"--record", "kept.scenarios", "greeting.pil"}, "Ann\nParis\n");
  EXPECT_EQ("", r.out);  // refused before the lesson is played
  EXPECT_EQ(
      "pilot-test: 'kept.scenarios' exists already: name another file for the record, or give "
      "--force to replace it\n",
      r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  EXPECT_EQ("the teacher's own\n", folder.read("kept.scenarios"));
  // --force is given after the record's name here and is still taken as an option, not as a second
  // file.
  r = run_typed({"--record", "kept.scenarios", "--force", "greeting.pil"}, "Ann\nParis\n");
  EXPECT_EQ(TEST_PASSED, r.status);
  EXPECT_NE(std::string::npos, folder.read("kept.scenarios").find("| > Right!\n"));

  // Two kinds of refusal are listed. A file or folder that cannot be used gives a message alone; a
  // mistake in the options adds USAGE_TAIL. The limits shown are those of the score options:
  // --out-of needs --score and a number from 1 to 32767, --mastery may not exceed --out-of,
  // --score wants a # variable and --learner a $ variable.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--record", "new.scenarios", "missing.pil"},
       "pilot-test: cannot read the lesson 'missing.pil': No such file or directory\n"},
      {{"--record", "no/such/folder/new.scenarios", "greeting.pil"},
       "pilot-test: cannot write the record 'no/such/folder/new.scenarios' in the folder "
       "'no/such/folder': No such file or directory\n"},
      {{"--record", "new.scenarios"},
       "pilot-test: --record plays one LESSON: pilot-test --record FILE LESSON\n" + USAGE_TAIL},
      {{"--record", "new.scenarios", "--update", "greeting.pil"},
       "pilot-test: --record takes no other option but --force, --learner, --score, --out-of "
       "and --mastery\n" +
           USAGE_TAIL},
      {{"--record", "new.scenarios", "--out-of", "8", "greeting.pil"},
       "pilot-test: --out-of needs --score, the variable that holds the score\n" + USAGE_TAIL},
      {{"--record", "new.scenarios", "--score", "#S", "--out-of", "8", "--mastery", "9",
        "greeting.pil"},
       "pilot-test: --mastery 9 is more than --out-of 8: no learner could pass\n" + USAGE_TAIL},
      {{"--record", "new.scenarios", "--score", "$S", "greeting.pil"},
       "pilot-test: --score needs a number variable, such as '#SCORE', not '$S'\n" + USAGE_TAIL},
      {{"--record", "new.scenarios", "--learner", "NAME", "greeting.pil"},
       "pilot-test: --learner needs a text variable, such as '$NAME', not 'NAME'\n" + USAGE_TAIL},
      {{"--record", "new.scenarios", "--score", "#S", "--out-of", "0", "greeting.pil"},
       "pilot-test: --out-of needs a whole number from 1 to 32767, not '0'\n" + USAGE_TAIL},
      {{"--score", "#S", "greeting.pil"}, "pilot-test: --score goes with --record\n" + USAGE_TAIL},
      {{"--force", "kept.scenarios"}, "pilot-test: --force goes with --record\n" + USAGE_TAIL},
  };
  // The run gets an answer on its standard input even though none should be read: if a refusal
  // came too late, the lesson would play and leave text in `r.out`.
  for (const auto& [args, message] : refused) {
    SCOPED_TRACE(message);
    r = run_typed(args, "Ann\n");
    EXPECT_EQ("", r.out);  // nothing played
    EXPECT_EQ(message, r.err);
    EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  }
  // One check after the loop covers all the entries that name new.scenarios: if one of them had
  // written a record before it was refused, its text would still be here.
  EXPECT_EQ("", folder.read("new.scenarios"));
}

// A drill whose routine asks each word at one T: and one A:, a retry going back to it.
constexpr const char* DRILL =
    "T:Translate each word.\n"
    "C: $W=la maison\n"
    "C: $K=house\n"
    "U: *ASK\n"
    "C: $W=le chien\n"
    "C: $K=dog\n"
    "U: *ASK\n"
    "E:\n"
    "*ASK\n"
    "T:What is \"$W\" in English?\n"
    "A:\n"
    "M: $K\n"
    "TN:Try again.\n"
    "JN: *ASK\n"
    "E:\n";

// A learner's record as the learner page writes it (the tester's own writer), at 17:40 on
// 2026-12-25 plus `minute` minutes.
std::string page_record_of(const std::string& lesson, const std::string& name,
                           const std::vector<std::string>& answers, int minute,
                           std::optional<int> mastery = 1) {
  // Builds the request as for a lesson whose learner is in $NAME. DRILL has no such variable,
  // which is why its row in the results has an empty learner column.
  page_record_request request;
  request.lesson = lesson;
  request.answers = answers;
  request.lesson_name = name;
  request.title = name;
  request.learner_variable = "$NAME";
  // A lesson that mentions #SCORE is treated as scored, with 2 points to reach; otherwise the
  // score variable is empty, out_of is -1 and there is no mastery score. So QUIZ gives records
  // with "score: N of 2", and DRILL gives records without a score.
  request.score_variable = lesson.find("#SCORE") != std::string::npos ? "#SCORE" : "";
  request.out_of = request.score_variable.empty() ? -1 : 2;
  request.mastery = request.score_variable.empty() ? std::nullopt : mastery;
  // The minute is added to 40 without a carry, so `minute` has to stay from 0 to 19; 20 would give
  // the invalid "17:60".
  request.date = "2026-12-25T17:" + std::to_string(40 + minute) + ":12Z";
  page_record record = make_page_record(request);
  // An EXPECT lets the function go on and return the text, since a fatal ASSERT cannot be used in
  // a function that returns a value. The caller then fails on its own comparison as well.
  EXPECT_EQ("", record.problem);
  return record.text;
}

// Changes the first occurrence and leaves later ones alone, so `from` must be long enough to hit
// the right place. A text that is not found fails the test; otherwise a case could silently run on
// unedited input and prove nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  // The guard is needed because the EXPECT above does not leave the function, and replace() at
  // npos would throw std::out_of_range.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The class's results as a spreadsheet takes them: a case a teacher meets, the files in a
// folder, the command, and what it prints.
// A record replayed on the lesson it was made on is held to the score and the learner it says;
// one saved mid-lesson to those where it stopped.
TEST_F(PilotTest, AReplayHoldsARecordToItsScoreAndItsLearner) {
  folder.write("quiz.pil", QUIZ);
  folder.write("ann.scenarios", page_record_of(QUIZ, "quiz.pil", {"Ann", "Paris", "Rome"}, 0));
  // Bo stops before the question about Italy and got the capital of France wrong, so this is an
  // unfinished record with 0 of 2. The two edited copies below change one line each and keep the
  // digest.
  const std::string bo = page_record_of(QUIZ, "quiz.pil", {"Bo", "Lyon"}, 1);
  folder.write("bo.scenarios", bo);
  // The digest still matches the lesson, so a differing score cannot come from a changed lesson.
  // That is what lets the tool say that the record was edited by hand.
  folder.write("score.scenarios", replaced(bo, "score: 0 of 2", "score: 2 of 2"));
  folder.write("learner.scenarios", replaced(bo, "learner: Bo\n", "learner: Ann\n"));
  // The FAIL line for learner.scenarios still says Bo, because the edit touched the `learner:`
  // line and not the scenario's name. The run's own $NAME, read from the first answer, is what the
  // claimed learner is compared with.
  command_result r = run({"ann.scenarios", "bo.scenarios", "score.scenarios", "learner.scenarios"});
  const std::string edited =
      "     the record was edited by hand (its lesson is the one it was made on, the same "
      "digest): ";
  EXPECT_EQ(
      "ok   ann.scenarios:5: Ann, 2026-12-25 17:40\n"
      "ok   bo.scenarios:5: Bo, 2026-12-25 17:41\n"
      "FAIL score.scenarios:5: Bo, 2026-12-25 17:41\n" +
          edited + "it says the score is 2, the run ends with 0\n" +
          "FAIL learner.scenarios:5: Bo, 2026-12-25 17:41\n" + edited +
          "it says the learner is 'Ann', the run 'Bo'\n" + "2 passed, 2 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
}

// Each case writes its files into a folder of its own, runs --results there and compares the whole
// CSV, the messages and the exit status. The rows below are shared between cases, so a case shows
// just what differs from the plain table.
TEST_F(PilotTest, TheClassResultsAsCsv) {
  // The mended lesson accepts Milan as well as Rome. Of the three learners this changes the marks
  // of Cy alone, who answered Milan: 1 under QUIZ, 2 under this text. It also has another digest,
  // which is how a record made on the older text is recognised.
  const std::string quiz_changed = replaced(QUIZ, "M: Rome\n", "M: Rome Milan\n");
  const std::string ann = page_record_of(QUIZ, "quiz.pil", {"Ann", "Paris", "Rome"}, 0);
  const std::string bo = page_record_of(QUIZ, "quiz.pil", {"Bo", "Lyon"}, 1);
  const std::string cy = page_record_of(QUIZ, "quiz.pil", {"Cy", "Paris", "Milan"}, 2);
  // A question whose answer is matched gets a second column for the mark; "Name?" has no M: behind
  // it and so no mark. Headings that hold a comma are quoted, and $NAME stays as written, so that
  // all learners share one column. The `passed` column is there because these records have a
  // mastery score.
  const std::string header =
      "learner,date,finished,score,out of,passed,Name?,Capital of France?,"
      "Capital of France? (mark),\"$NAME, the capital of Italy?\","
      "\"$NAME, the capital of Italy? (mark)\"";
  const std::string ann_row = "Ann,2026-12-25T17:40:12Z,yes,2,2,yes,Ann,Paris,right,Rome,right";
  // Bo never reached the question about Italy, so its answer and its mark are both empty, which
  // differs from a given answer marked wrong. `passed` is no because 0 is below the mastery score
  // of 1.
  const std::string bo_row = "Bo,2026-12-25T17:41:12Z,no,0,2,no,Bo,Lyon,wrong,,";
  const std::string cy_row = "Cy,2026-12-25T17:42:12Z,yes,1,2,yes,Cy,Paris,right,Milan,wrong";
  // The names in `files` may contain folders, and `args` name the files as seen from the case's
  // own folder. `what` is shown when a check of the case fails.
  struct csv_case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  };
  // Rows end in \r\n, while several tries in one quoted cell are parted by a bare \n. The status
  // tells the cases apart: a lesson mended since still passes, with a note; a record that
  // contradicts its replay or its class fails; input that gives no proper table is a usage error.
  // A mastery score edited to 0 does not help Bo: the class's other records say 1, and his 0 is
  // judged by that.
  const csv_case cases[] = {
      {"graded and ungraded answers, an unfinished learner, $NAME left as written",
       {{"quiz.pil", QUIZ}, {"ann.scenarios", ann}, {"bo.scenarios", bo}, {"cy.scenarios", cy}},
       {"--results", "ann.scenarios", "bo.scenarios", "cy.scenarios"},
       header + "\r\n" + ann_row + "\r\n" + bo_row + "\r\n" + cy_row + "\r\n",
       "",
       TEST_PASSED},
      {"a routine's questions, one column each, named by what they printed; a retry shares its "
       "cell",
       {{"drill.pil", DRILL},
        {"di.scenarios", page_record_of(DRILL, "drill.pil", {"house", "cat", "dog"}, 3)}},
       {"--results", "di.scenarios"},
       "learner,date,finished,score,out of,\"What is \"\"la maison\"\" in English?\","
       "\"What is \"\"la maison\"\" in English? (mark)\",\"What is \"\"le chien\"\" in English?\","
       "\"What is \"\"le chien\"\" in English? (mark)\"\r\n"
       ",2026-12-25T17:43:12Z,yes,,,house,right,\"cat\ndog\",\"wrong\nright\"\r\n",
       "",
       TEST_PASSED},
      {"the input ended: a match after it grades no answer given before",
       {{"quiz.pil", QUIZ},
        {"eve.scenarios",
         "lesson: quiz.pil\nscenario: Eve\nlearner: Eve\nanswer: Eve\nanswer: Paris\n"
         "input ends\n"}},
       {"--results", "eve.scenarios"},
       "learner,date,finished,score,out of,Name?,Capital of France?,Capital of France? (mark)\r\n"
       "Eve,,yes,,,Eve,Paris,right\r\n",
       "",
       TEST_PASSED},
      {"a lesson mended since: marked again, the changed marks said",
       {{"quiz.pil", quiz_changed},
        {"ann.scenarios", ann},
        {"bo.scenarios", bo},
        {"cy.scenarios", cy}},
       {"--results", "ann.scenarios", "bo.scenarios", "cy.scenarios"},
       header + ",note\r\n" + ann_row + ",marked again on the lesson as it is now\r\n" + bo_row +
           ",marked again on the lesson as it is now\r\n" +
           replaced(cy_row, "yes,1,2,yes,Cy,Paris,right,Milan,wrong",
                    "yes,2,2,yes,Cy,Paris,right,Milan,right") +
           ",marked again on the lesson as it is now: 1 -> 2\r\n",
       "pilot-test: 'quiz.pil' has changed since 3 of its records were made: they are marked "
       "again on it as it is now\nCy 1 -> 2\n",
       TEST_PASSED},
      {"a score edited by hand",
       {{"quiz.pil", QUIZ},
        {"ann.scenarios", ann},
        {"bo.scenarios", replaced(bo, "score: 0 of 2", "score: 2 of 2")}},
       {"--results", "ann.scenarios", "bo.scenarios"},
       header + ",note\r\n" + ann_row + ",\r\n" + bo_row +
           ",\"edited by hand: it says the score is 2, the run ends with 0\"\r\n",
       "pilot-test: bo.scenarios:5: Bo, 2026-12-25 17:41: it does not stand against its replay "
       "on the lesson it was made on (the same digest), so it was edited by hand: it says the "
       "score is 2, the run ends with 0\n",
       TEST_FAILED},
      {"settings edited by hand: marked by the page's, as the class's other records say them",
       {{"quiz.pil", QUIZ},
        {"ann.scenarios", ann},
        {"bo.scenarios", replaced(bo, "mastery: 1\n", "mastery: 0\n")},
        {"cy.scenarios", cy},
        {"dee.scenarios",
         replaced(replaced(page_record_of(QUIZ, "quiz.pil", {"Dee", "Lyon", "Oslo"}, 3),
                           "score: 0 of 2", "score: 2 of 2"),
                  "score variable: #SCORE\n", "")}},
       {"--results", "ann.scenarios", "bo.scenarios", "cy.scenarios", "dee.scenarios"},
       header + ",note\r\n" + ann_row + ",\r\n" + bo_row +
           ",\"edited by hand, or saved from another page: it names 0 as its mastery score, the "
           "class's other records 1\"\r\n" +
           cy_row +
           ",\r\nDee,2026-12-25T17:43:12Z,yes,0,2,no,Dee,Lyon,wrong,Oslo,wrong,\"edited by hand: "
           "it names none as its score variable, the class's other records #SCORE; it says the "
           "score is 2, the run ends with 0\"\r\n",
       "pilot-test: bo.scenarios:5: Bo, 2026-12-25 17:41: it says other than the class's records "
       "of its lesson, so it was edited by hand, or saved from another page of the lesson: it "
       "names 0 as its mastery score, the class's other records 1; it is marked as the others "
       "are\npilot-test: dee.scenarios:5: Dee, 2026-12-25 17:43: it does not stand against its "
       "replay on the lesson it was made on (the same digest), so it was edited by hand: it names "
       "none as its score variable, the class's other records #SCORE; it says the score is 2, "
       "the run ends with 0\n",
       TEST_FAILED},
      {"two lessons mixed: no table",
       {{"quiz.pil", QUIZ},
        {"drill.pil", DRILL},
        {"ann.scenarios", ann},
        {"di.scenarios", page_record_of(DRILL, "drill.pil", {"house", "dog"}, 3)}},
       {"--results", "ann.scenarios", "di.scenarios"},
       "",
       "pilot-test: the records are of 2 lessons, and a table has the questions of one:\n"
       "  'quiz.pil': 'ann.scenarios'\n"
       "  'drill.pil': 'di.scenarios'\n"
       "pilot-test: give the records of one lesson at a time, or --lesson FILE to mark them all "
       "on one; --report shows each lesson apart\n",
       TEST_USAGE_ERROR},
      {"two versions of one lesson: refused, unless --lesson marks them on one",
       {{"quiz.pil", quiz_changed},
        {"ann.scenarios", ann},
        {"cy.scenarios", page_record_of(quiz_changed, "quiz.pil", {"Cy", "Paris", "Milan"}, 2)}},
       {"--results", "ann.scenarios", "cy.scenarios"},
       "learner,date,finished,score,out of\r\n",
       "pilot-test: the records of 'quiz.pil' were made on 2 versions of it, which are not one "
       "class's (digest " +
           lesson_digest(quiz_changed) + ": 'cy.scenarios'; digest " + lesson_digest(QUIZ) +
           ": 'ann.scenarios'): give --lesson quiz.pil to mark them all on it as it is now\n",
       TEST_USAGE_ERROR},
      {"records kept elsewhere, zipped in folders as a platform hands them over, and --lesson",
       {{"lessons/quiz.pil", QUIZ},
        {"downloads/class.zip",
         fixture::make_zip({fixture::deflated("Ann_1/quiz-Ann.scenarios", ann),
                            fixture::stored("Bo_2/quiz-Bo.scenarios", bo),
                            fixture::stored("Bo_2/notes.txt", "not a record"),
                            fixture::stored("__MACOSX/Bo_2/._quiz-Bo.scenarios", "\x00\x05")})}},
       {"--results", "--lesson", "lessons/quiz.pil", "downloads/class.zip"},
       header + "\r\n" + ann_row + "\r\n" + bo_row + "\r\n",
       "",
       TEST_PASSED},
      {"a record's lesson not where it says, and a scenario file that is no record",
       {{"ann.scenarios", ann}, {"quiz.scenarios", "lesson: quiz.pil\nscenario: a\nanswer: x\n"}},
       {"--results", "ann.scenarios", "quiz.scenarios"},
       "learner,date,finished,score,out of,passed,answers not placed,note\r\n"
       "Ann,2026-12-25T17:40:12Z,yes,2,2,yes,\"Ann\nParis\nRome\",cannot read the lesson "
       "'quiz.pil': No such file or directory (--lesson FILE names it where it is); its answers "
       "are under 'answers not placed'\r\n",
       "pilot-test: 'quiz.scenarios' is no record of a learner's run (it has no learner:, date:, "
       "score: or digest:), so it is left out\n"
       "pilot-test: ann.scenarios:5: Ann, 2026-12-25 17:40: cannot read the lesson 'quiz.pil': No "
       "such file or directory (--lesson FILE names it where it is); its answers are under "
       "'answers not placed'\n",
       TEST_USAGE_ERROR},
      {"a record given twice, in a folder and by its name: read once",
       {{"class/quiz.pil", QUIZ},
        {"class/ann.scenarios", ann},
        {"class/bo.scenarios", bo},
        {"ann-again.scenarios", ann}},
       {"--results", "--lesson", "class/quiz.pil", "class", "class/ann.scenarios",
        "ann-again.scenarios"},
       header + "\r\n" + ann_row + "\r\n" + bo_row + "\r\n",
       "pilot-test: 'class/ann.scenarios' is given twice, so it is read once\n"
       "pilot-test: 'ann-again.scenarios' is the same file as 'class/ann.scenarios', so it is "
       "read once\n",
       TEST_PASSED},
      {"a folder without records",
       {{"empty/notes.txt", "the records are coming"}},
       {"--results", "empty"},
       "learner,date,finished,score,out of\r\n",
       "pilot-test: no record of a learner's run was found in the files named (records are "
       "*.scenarios files, alone, in folders or in zips)\n",
       TEST_USAGE_ERROR},
  };
  int n = 0;
  for (const csv_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse names such as quiz.pil and ann.scenarios with different contents, so they
    // need separate folders; files left by an earlier case would otherwise be picked up.
    std::string here = "case" + std::to_string(++n);
    for (const auto& [name, bytes] : c.files) {
      // This path is relative, so it relies on the process standing in the scratch folder at the
      // start of each round. The file's parents are made first, for names such as
      // "downloads/class.zip".
      std::filesystem::create_directories(std::filesystem::path(here + "/" + name).parent_path());
      folder.write(here + "/" + name, bytes);
    }
    ASSERT_EQ(0, chdir(here.c_str()));
    command_result r = run(c.args);
    // Goes back before the results are compared, and with an ASSERT: the next round builds its
    // folder from a relative path and would nest it inside this one.
    ASSERT_EQ(0, chdir(".."));
    EXPECT_EQ(c.out, r.out);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(c.status, r.status);
  }
}

TEST_F(PilotTest, ARunawayIsStoppedAndItsLoopNamed) {
  folder.write("loop.pil",
               "R: asks until the answer is right, with no count of the tries\n"
               "*AGAIN\n"
               "T:Capital of France?\n"
               "A:\n"
               "M: Paris\n"
               "JN: *AGAIN\n");
  folder.write("s.scenarios",
               "lesson: loop.pil\n"
               "scenario: gives up\n"
               "answer: Lyon\n"
               "input ends\n");
  // A limit of 1000 keeps the test quick and makes the number in the message predictable.
  command_result r = run({"--max-lines", "1000", "s.scenarios"});
  EXPECT_EQ(
      "FAIL s.scenarios:2: gives up\n"
      "     the lesson ran 1000 lines without coming to an end and was stopped (--max-lines): a "
      "loop that never ends? At the end it kept running lines 3-6:\n"
      "           3: T:Capital of France?\n"
      "           4: A:\n"
      "           5: M: Paris\n"
      "           6: JN: *AGAIN\n"
      "0 passed, 1 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
}

// A lesson that cannot be read fails the scenario that names it, and the others are still tried,
// so the status is TEST_FAILED. That differs from a scenario file that cannot be read, which is a
// usage error and runs nothing.
TEST_F(PilotTest, LessonsThatCannotBeRun) {
  folder.write("binary.pil", std::string("T:x\n\0\x01\x02", 7));
  ASSERT_EQ(0, mkdir((folder.path + "/folder.pil").c_str(), 0755));
  // Opening a pipe for reading normally blocks until someone opens it for writing. No one does
  // here, so this test would hang if the file's type were not looked at before its contents.
  ASSERT_EQ(0, mkfifo((folder.path + "/pipe.pil").c_str(), 0644));
  folder.write("s.scenarios",
               "scenario: missing\n"
               "lesson: lessons/missing.pil\n"
               "scenario: binary\n"
               "lesson: binary.pil\n"
               "scenario: a folder\n"
               "lesson: folder.pil\n"
               "scenario: a pipe no one writes to\n"
               "lesson: pipe.pil\n");
  command_result r = run({"s.scenarios"});
  EXPECT_EQ(
      "FAIL s.scenarios:1: missing\n"
      "     cannot read the lesson 'lessons/missing.pil': No such file or directory\n"
      "FAIL s.scenarios:3: binary\n"
      "     'binary.pil' is not a lesson: it holds a NUL byte (line 2), so it is no text file\n"
      "FAIL s.scenarios:5: a folder\n"
      "     cannot read the lesson 'folder.pil': it is a directory\n"
      "FAIL s.scenarios:7: a pipe no one writes to\n"
      "     cannot read the lesson 'pipe.pil': it is no regular file, and a pipe or a device "
      "cannot be read twice\n"
      "0 passed, 4 failed\n",
      r.out);
  EXPECT_EQ(TEST_FAILED, r.status);
}

// Each round prints 200 characters and a newline, 201 bytes, and jumps back without end, so the 16
// MiB limit is reached after some 83,000 rounds.
TEST_F(PilotTest, AHugeOutputIsCutAndTheRunStopped) {
  folder.write("flood.pil", "*L\nT:" + std::string(200, 'x') + "\nJ: *L\n");
  folder.write("s.scenarios", "lesson: flood.pil\nscenario: flood\nshows: y\n");
  command_result r = run({"s.scenarios"});
  // Comparing the position with 0 checks how the report begins without spelling out the rest. The
  // "..." row and the size limit below then show that the 16 MiB are not passed on to the reader.
  EXPECT_EQ(0u, r.out.find("FAIL s.scenarios:2: flood\n"
                           "     the lesson printed more than 16 MiB and was stopped there; what "
                           "it printed:\n         " +
                           std::string(200, 'x') + "\n"));
  EXPECT_NE(std::string::npos, r.out.find("\n         ...\n"));
  EXPECT_LT(r.out.size(), size_t{20000});
  EXPECT_EQ(TEST_FAILED, r.status);
}

// The input ends at once and A: prints its prompt without a newline, so 300 rounds produce a
// single line of 600 bytes. #N counts from 0 and the jump is taken while it is below 300.
TEST_F(PilotTest, AVeryLongLineIsShownCut) {
  folder.write("prompts.pil", "*L\nA:\nC: #N = #N + 1\nJ(#N < 300): *L\n");
  folder.write("s.scenarios", "lesson: prompts.pil\nscenario: prompts\ninput ends\n| x\n");
  command_result r = run({"s.scenarios"});
  std::string prompts;
  // 250 prompts of two bytes are the 500 bytes that the report keeps of the 600. The last of them
  // is a blank, which is shown as \s so that it can be seen at the cut; that is why 499 bytes are
  // compared plainly and 100 are reported as left out.
  for (int i = 0; i < 250; i++) prompts += "> ";
  EXPECT_EQ(
      "FAIL s.scenarios:2: prompts\n"
      "     the output differs from line 4 (- expected, + printed, > typed by the learner):\n"
      "       - x\n"
      "       + " +
          prompts.substr(0, 499) + "\\s ... (100 bytes more)\n0 passed, 1 failed\n",
      r.out);
}

// The command runs one folder above tests/, so "../lessons/hi.pil" would lead outside the scratch
// folder if it were taken from the working directory. The coverage heading shows the joined path
// in its short form, "lessons/hi.pil".
TEST_F(PilotTest, LessonPathsAreRelativeToTheScenarioFile) {
  ASSERT_EQ(0, mkdir((folder.path + "/lessons").c_str(), 0755));
  ASSERT_EQ(0, mkdir((folder.path + "/tests").c_str(), 0755));
  folder.write("lessons/hi.pil", "T:hi\n");
  folder.write("tests/hi.scenarios", "lesson: ../lessons/hi.pil\nscenario: hi\nshows: hi\n");
  command_result r = run({"--coverage", "tests/hi.scenarios"});
  EXPECT_EQ(
      "ok   tests/hi.scenarios:2: hi\n"
      "\n"
      "coverage of lessons/hi.pil by 1 scenario:\n"
      "        1:    1:T:hi\n"
      "lines run: 1 of 1 (100%)\n"
      "conditions that both held and failed: 0 of 0\n"
      "1 passed, 0 failed\n",
      r.out);
}

constexpr const char* BRANCHES =
    "R: a remark, a label and an empty line are no lines to run\n"
    "*START\n"
    "\n"
    "A:\n"
    "M: yes\n"
    "TY:yes\n"
    "TN:no\n"
    "J(#N = 5): *START\n"
    "C: #N = #N + 1\n"
    "J(#N < 2): *START\n"
    "E:\n"
    "T:never run\n";

TEST_F(PilotTest, CoverageCountsLinesAndConditions) {
  folder.write("b.pil", BRANCHES);
  folder.write("b.scenarios",
               "lesson: b.pil\n"
               "scenario: yes, yes\n"
               "answer: yes\n"
               "answer: yes\n");
  command_result r = run({"--coverage", "b.scenarios"});
  EXPECT_EQ(
      "ok   b.scenarios:2: yes, yes\n"
      "\n"
      "coverage of b.pil by 1 scenario:\n"
      "        -:    1:R: a remark, a label and an empty line are no lines to run\n"
      "        -:    2:*START\n"
      "        -:    3:\n"
      "        2:    4:A:\n"
      "        2:    5:M: yes\n"
      "        2:    6:TY:yes\n"
      "        2:    7:TN:no\n"
      "        2:    8:J(#N = 5): *START\n"
      "        2:    9:C: #N = #N + 1\n"
      "        2:   10:J(#N < 2): *START\n"
      "        1:   11:E:\n"
      "    #####:   12:T:never run\n"
      "lines run: 8 of 9 (88%)\n"
      "  never run: line 12\n"
      "conditions that both held and failed: 1 of 4\n"
      "  never failed: line 6: TY:yes\n"
      "  never held:   line 7: TN:no\n"
      "  never held:   line 8: J(#N = 5): *START\n",
      r.out.substr(0, r.out.find("1 passed")));
  EXPECT_EQ("1 passed, 0 failed\n", r.out.substr(r.out.find("1 passed")));
}

TEST_F(PilotTest, CoveragePassesOverAByteOrderMarkAsPilotDoes) {
  folder.write("m.pil", "\xEF\xBB\xBFR: saved by an editor that writes a mark\nT:hi\n");
  folder.write("m.scenarios",
               "lesson: m.pil\n"
               "scenario: hi\n"
               "| hi\n");
  command_result r = run({"--coverage", "m.scenarios"});
  EXPECT_EQ(
      "ok   m.scenarios:2: hi\n"
      "\n"
      "coverage of m.pil by 1 scenario:\n"
      "        -:    1:R: saved by an editor that writes a mark\n"
      "        1:    2:T:hi\n"
      "lines run: 1 of 1 (100%)\n"
      "conditions that both held and failed: 0 of 0\n"
      "1 passed, 0 failed\n",
      r.out);
}

// The scenario fails on purpose: the lesson exits with 0 and `status:` asks for 3. This shows that
// coverage is reported for failing runs too, and that the results land on standard error.
TEST_F(PilotTest, CoverageAsJsonForTools) {
  folder.write("b.pil", BRANCHES);
  folder.write("b.scenarios",
               "lesson: b.pil\n"
               "scenario: no\n"
               "answer: no\n"
               "input ends\n"
               "status: 3\n");
  // The answer "no" is taken again in the second round, so TN: holds twice and TY: fails twice,
  // the reverse of the text report above. In `lines`, a count of null marks a line that is not one
  // to run, while 0 marks one that could have run but did not; `held` and `failed` appear just on
  // lines with a condition.
  command_result r = run({"--coverage=json", "b.scenarios"});
  EXPECT_EQ(
      "{\n"
      "  \"scenarios\": [\n"
      "    {\"file\": \"b.scenarios\", \"line\": 2, \"name\": \"no\", \"lesson\": \"b.pil\", "
      "\"passed\": false}\n"
      "  ],\n"
      "  \"passed\": 0,\n"
      "  \"failed\": 1,\n"
      "  \"lessons\": [\n"
      "    {\n"
      "      \"lesson\": \"b.pil\",\n"
      "      \"scenarios\": 1,\n"
      "      \"lines_to_run\": 9,\n"
      "      \"lines_run\": 8,\n"
      "      \"never_run\": [12],\n"
      "      \"conditions\": 4,\n"
      "      \"conditions_both_ways\": 1,\n"
      "      \"never_held\": [6, 8],\n"
      "      \"never_failed\": [7],\n"
      "      \"lines\": [\n"
      "        {\"line\": 1, \"text\": \"R: a remark, a label and an empty line are no lines to "
      "run\", \"count\": null},\n"
      "        {\"line\": 2, \"text\": \"*START\", \"count\": null},\n"
      "        {\"line\": 3, \"text\": \"\", \"count\": null},\n"
      "        {\"line\": 4, \"text\": \"A:\", \"count\": 2},\n"
      "        {\"line\": 5, \"text\": \"M: yes\", \"count\": 2},\n"
      "        {\"line\": 6, \"text\": \"TY:yes\", \"count\": 2, \"held\": 0, \"failed\": 2},\n"
      "        {\"line\": 7, \"text\": \"TN:no\", \"count\": 2, \"held\": 2, \"failed\": 0},\n"
      "        {\"line\": 8, \"text\": \"J(#N = 5): *START\", \"count\": 2, \"held\": 0, "
      "\"failed\": 2},\n"
      "        {\"line\": 9, \"text\": \"C: #N = #N + 1\", \"count\": 2},\n"
      "        {\"line\": 10, \"text\": \"J(#N < 2): *START\", \"count\": 2, \"held\": 1, "
      "\"failed\": 1},\n"
      "        {\"line\": 11, \"text\": \"E:\", \"count\": 1},\n"
      "        {\"line\": 12, \"text\": \"T:never run\", \"count\": 0}\n"
      "      ]\n"
      "    }\n"
      "  ]\n"
      "}\n",
      r.out);
  // The results for people go to standard error, so that standard output is JSON alone.
  EXPECT_EQ(0u, r.err.find("FAIL b.scenarios:2: no\n     the exit status is 0, not 3\n"));
  // The last "0 passed" is searched for, so that the count is checked as the very end of standard
  // error, whatever the coverage run prints before it.
  EXPECT_EQ("0 passed, 1 failed\n", r.err.substr(r.err.rfind("0 passed")));
  EXPECT_EQ(TEST_FAILED, r.status);
}

// "Lyon first" has a status that the lesson does not give, so it would fail if it were run. Its
// absence from the first result shows that it was left out and not merely unreported.
TEST_F(PilotTest, NamesSelectScenarios) {
  folder.write("greeting.pil", GREETING);
  folder.write("a.scenarios",
               "lesson: greeting.pil\n"
               "scenario: Paris first\n"
               "answer: Ann\n"
               "answer: Paris\n"
               "scenario: Lyon first\n"
               "answer: Ann\n"
               "answer: Lyon\n"
               "status: 9\n");
  folder.write("b.scenarios",
               "lesson: greeting.pil\n"
               "scenario: paris again\n"
               "answer: Bob\n"
               "answer: Paris\n");
  // PARIS finds both "Paris first" and "paris again", so the search ignores case, and it goes
  // through the scenarios of all the files named.
  command_result r = run({"-k", "PARIS", "a.scenarios", "b.scenarios"});
  EXPECT_EQ(
      "ok   a.scenarios:2: Paris first\n"
      "ok   b.scenarios:2: paris again\n"
      "2 passed, 0 failed\n",
      r.out);
  EXPECT_EQ(TEST_PASSED, r.status);
  // The text may be joined to -k or follow it. Several -k are alternatives: "nothing" is in none
  // of the names, yet the run goes on because Lyon is.
  r = run({"-kLyon", "-k", "nothing", "a.scenarios", "b.scenarios"});
  EXPECT_EQ(0u, r.out.find("FAIL a.scenarios:5: Lyon first\n"));
  EXPECT_EQ(TEST_FAILED, r.status);
  // When no name matches, the run is a usage error; otherwise a misspelled name would look like a
  // run in which nothing failed.
  r = run({"-k", "Rome", "a.scenarios"});
  EXPECT_EQ("", r.out);
  EXPECT_EQ("pilot-test: no scenario name holds 'Rome'\n" + USAGE_TAIL, r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
}

// The files are all read before a lesson is started. The good file is named first and still gives
// no result, and the faults of the other two are reported together, so they can be mended in one
// go.
TEST_F(PilotTest, AFaultInAnyFileRunsNothing) {
  folder.write("greeting.pil", GREETING);
  folder.write("good.scenarios", "lesson: greeting.pil\nscenario: s\ninput ends\n");
  folder.write("bad.scenarios", "lesson: greeting.pil\nscenario: s\nanswer: Ann \nanswers: Bo\n");
  command_result r = run({"good.scenarios", "bad.scenarios", "missing.scenarios"});
  EXPECT_EQ("", r.out);
  EXPECT_EQ(
      "bad.scenarios:3: the line ends in a blank or a tab, which editors hide: remove it, or "
      "write \\s for a blank or \\t for a tab that belongs to the text\n"
      "bad.scenarios:4: not a line of a scenario file: 'answers: Bo' (did you mean "
      "`answer:`?)\n"
      "pilot-test: cannot read 'missing.scenarios': No such file or directory\n",
      r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  // A pipe no one writes to would be waited on for ever; a folder is no file either.
  ASSERT_EQ(0, mkfifo((folder.path + "/pipe.scenarios").c_str(), 0644));
  ASSERT_EQ(0, mkdir((folder.path + "/folder.scenarios").c_str(), 0755));
  // With no writer on the pipe, an ordinary open for reading would block, so the expected message
  // depends on the file's type being looked at first.
  r = run({"pipe.scenarios", "folder.scenarios"});
  EXPECT_EQ(
      "pilot-test: cannot read 'pipe.scenarios': it is no regular file (a pipe or a device)\n"
      "pilot-test: cannot read 'folder.scenarios': it is a directory\n",
      r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  // A file of remarks is readable but has no scenario. It is refused, so that a run over it does
  // not pass with nothing tested.
  folder.write("empty.scenarios", "# nothing yet\n");
  r = run({"empty.scenarios"});
  EXPECT_EQ("empty.scenarios: no scenarios: a scenario starts with a line 'scenario: NAME'\n",
            r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
}

// Bytes quoted from a file or a name never reach the terminal raw: an escape sequence in a
// scenario's name, its file's name or a lesson's path would set the title or the colors.
TEST_F(PilotTest, BytesQuotedFromFilesAndNamesAreShownEscaped) {
  // A terminal sequence that sets the window's title: ESC and "]0;" begin it and the BEL byte ends
  // it. Both control bytes must come out as \x1b and \x07 wherever the string is quoted.
  const std::string title = "\x1B]0;PWNED\x07";
  folder.write("hi.pil", "T:hi\n");
  folder.write("s" + title + ".scenarios",
               "lesson: hi.pil\n"
               "scenario: red \x1B[31m\n"
               "| hi\n"
               "scenario: a missing lesson\n"
               "lesson: gone" +
                   title +
                   ".pil\n"
                   "input ends\n");
  // One run covers several places that quote foreign text: the scenario file's name, a scenario's
  // name and the path of a lesson that is missing. The missing lesson gets no coverage section, so
  // the heading counts just the one scenario that ran.
  command_result r = run({"--coverage", "s" + title + ".scenarios"});
  EXPECT_EQ(
      "ok   s\\x1b]0;PWNED\\x07.scenarios:2: red \\x1b[31m\n"
      "FAIL s\\x1b]0;PWNED\\x07.scenarios:4: a missing lesson\n"
      "     cannot read the lesson 'gone\\x1b]0;PWNED\\x07.pil': No such file or directory\n"
      "\n"
      "coverage of hi.pil by 1 scenario:\n"
      "        1:    1:T:hi\n"
      "lines run: 1 of 1 (100%)\n"
      "conditions that both held and failed: 0 of 0\n"
      "1 passed, 1 failed\n",
      r.out);
  folder.write("bad.scenarios",
               "lesson: hi.pil\nscenario: s\n" + title + "\nstatus: " + title + "\n| \\\x1B\n");
  r = run({"bad.scenarios", "gone" + title});
  EXPECT_EQ(
      "bad.scenarios:3: not a line of a scenario file: '\\x1b]0;PWNED\\x07' (a line is blank, "
      "a # comment, a line of the whole output after |, or begins with lesson:, trace:, "
      "scenario:, answer:, input ends, input waits, status:, shows:, shows line:, never shows:, "
      "learner:, date:, score:, digest:, score variable:, learner variable: or mastery:)\n"
      "bad.scenarios:4: the status is a number from 0 to 255, not '\\x1b]0;PWNED\\x07'\n"
      "bad.scenarios:5: unknown escape \\\\x1b (the escapes are \\\\ \\s \\t \\r \\n \\xNN; "
      "write \\\\ for a backslash)\n"
      "pilot-test: cannot read 'gone\\x1b]0;PWNED\\x07': No such file or directory\n",
      r.err);
}

TEST_F(PilotTest, CommandLine) {
  struct usage_case {
    std::vector<std::string> args;
    std::string err;
  };
  // The entries leave out USAGE_TAIL, which the loop adds. The last number, seventeen nines, would
  // fit a 64-bit integer, so it tests the stated upper limit and not an overflow.
  const usage_case cases[] = {
      {{}, "pilot-test: no scenario file named\n"},
      {{"--coverage"}, "pilot-test: no scenario file named\n"},
      {{"--frobnicate", "x"}, "pilot-test: unknown option '--frobnicate'\n"},
      {{"-x"}, "pilot-test: unknown option '-x'\n"},
      {{"x", "-k"}, "pilot-test: -k needs a TEXT\n"},
      {{"--coverage=html", "x"}, "pilot-test: --coverage takes no value or =json, not 'html'\n"},
      {{"--max-lines"}, "pilot-test: --max-lines needs a number\n"},
      {{"--max-lines", "0", "x"},
       "pilot-test: --max-lines takes a whole number from 1 to 1000000000000000, not '0'\n"},
      {{"--max-lines=ten", "x"},
       "pilot-test: --max-lines takes a whole number from 1 to 1000000000000000, not 'ten'\n"},
      {{"--max-lines", "99999999999999999", "x"},
       "pilot-test: --max-lines takes a whole number from 1 to 1000000000000000, not "
       "'99999999999999999'\n"},
  };
  // Standard output must stay empty in each case, so that a mistake on the command line cannot be
  // taken for a result by something that reads the output.
  for (const usage_case& c : cases) {
    SCOPED_TRACE(c.err);
    command_result r = run(c.args);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(c.err + USAGE_TAIL, r.err);
    EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  }
  command_result help = run({"--help"});
  // For --help just the beginning is compared, so the option texts can change freely. Asked for,
  // the usage goes to standard output with a passing status; after a mistake it goes to standard
  // error.
  EXPECT_EQ(0u, help.out.find("Usage: pilot-test [OPTIONS] FILE...\n"));
  EXPECT_EQ(TEST_PASSED, help.status);
  command_result version = run({"--version"});
  EXPECT_EQ(std::string("pilot-test ") + PILOT_VERSION + "\n", version.out);
  EXPECT_EQ(TEST_PASSED, version.status);
  // After --, a name that begins with - is a file.
  command_result dashed = run({"--", "-k"});
  EXPECT_EQ("pilot-test: cannot read '-k': No such file or directory\n", dashed.err);
}

TEST_F(PilotTest, UpdateRewritesOutputsAndKeepsEverythingElse) {
  folder.write("greeting.pil", GREETING);
  folder.write("fatal.pil", "T:Age?\nA: #AGE\n");
  // The text mixes what --update has to keep: a remark, blank lines, \r\n line ends and a last
  // line without one. Its scenarios are one with outdated output, one with fragments, one without
  // any expectation, one whose lesson still waits, and one that -k leaves out.
  const std::string before =
      "# comments and blank lines stay\r\n"
      "lesson: greeting.pil\r\n"
      "\r\n"
      "scenario: outdated\r\n"
      "answer: Ann\r\n"
      "answer: Lyon\r\n"
      "| old\r\n"
      "shows: Ann\r\n"
      "\r\n"
      "scenario: fragments only are left alone\r\n"
      "answer: Bob\r\n"
      "answer: Paris\r\n"
      "shows: Right!\r\n"
      "\r\n"
      "scenario: nothing expected yet\r\n"
      "lesson: fatal.pil\r\n"
      "answer: old\r\n"
      "\r\n"
      "scenario: the lesson waits: nothing to write\r\n"
      "| Name?\r\n"
      "\r\n"
      "scenario: not selected\r\n"
      "input ends\r\n"
      "| stale";
  folder.write("s.scenarios", before);
  // "dated" is found inside "outdated", and the other three texts pick one scenario each. None of
  // them occurs in "not selected", whose stale line must therefore survive.
  const std::vector<std::string> args = {"--update", "-k",  "dated", "-k",    "frag",
                                         "-k",       "yet", "-k",    "waits", "s.scenarios"};
  // The report gives the line numbers of the rewritten file. The first scenario grows by three
  // lines, which moves the second from 10 to 13 and the third from 15 to 18. That one gains two
  // lines of output and a status, so the fourth moves from 19 to 25.
  command_result r = run(args);
  EXPECT_EQ(
      "ok   s.scenarios:4: outdated (output updated)\n"
      "ok   s.scenarios:13: fragments only are left alone\n"
      "ok   s.scenarios:18: nothing expected yet (output updated)\n"
      "FAIL s.scenarios:25: the lesson waits: nothing to write\n"
      "     the lesson asks for an answer on its line 2, but the scenario gives none: add an "
      "'answer:' line, or write 'input ends' to let the input end there\n"
      "     what the learner saw (> typed by the learner):\n"
      "         Name?\n"
      "         > \\\n"
      "3 passed, 1 failed\n",
      r.out);
  // The scenario that expected nothing gets `status: 1` besides its output, because a scenario
  // without a status expects 0 and the lesson ended with 1. The waiting scenario is left alone:
  // its run did not come to an end, so there is no full output to write.
  EXPECT_EQ(
      "# comments and blank lines stay\r\n"
      "lesson: greeting.pil\r\n"
      "\r\n"
      "scenario: outdated\r\n"
      "answer: Ann\r\n"
      "answer: Lyon\r\n"
      "| Name?\r\n"
      "| > Hello, Ann.\r\n"
      "| Capital of France?\r\n"
      "| > No, Paris.\r\n"
      "shows: Ann\r\n"
      "\r\n"
      "scenario: fragments only are left alone\r\n"
      "answer: Bob\r\n"
      "answer: Paris\r\n"
      "shows: Right!\r\n"
      "\r\n"
      "scenario: nothing expected yet\r\n"
      "lesson: fatal.pil\r\n"
      "answer: old\r\n"
      "| Age?\r\n"
      "| > ** FATAL Error: Invalid format for numerical input!\r\n"
      "status: 1\r\n"
      "\r\n"
      "scenario: the lesson waits: nothing to write\r\n"
      "| Name?\r\n"
      "\r\n"
      "scenario: not selected\r\n"
      "input ends\r\n"
      "| stale",
      folder.read("s.scenarios"));
  EXPECT_EQ(TEST_FAILED, r.status);
  // Run again, the rewritten file passes as it stands and is left as it is.
  r = run(args);
  // The ending "(output updated)" is missing now, which shows that the second run found nothing to
  // change.
  EXPECT_EQ(0u, r.out.find("ok   s.scenarios:4: outdated\n"));
}

// --update writes through links, refuses what an editor refuses, and never writes a file it
// would then refuse to read.
TEST_F(PilotTest, UpdateKeepsLinksAndRefusesWhatItMustNot) {
  folder.write("hi.pil", "T:hi\n");
  // "../hi.pil" leads to the same lesson from kept/ and from links/, since both lie directly in
  // the scratch folder. The result therefore does not depend on whether the path is taken from the
  // link or from its target.
  const std::string before = "lesson: ../hi.pil\nscenario: s\n| old\n";
  const std::string after = "lesson: ../hi.pil\nscenario: s\n| hi\n";
  ASSERT_EQ(0, mkdir((folder.path + "/kept").c_str(), 0755));
  ASSERT_EQ(0, mkdir((folder.path + "/links").c_str(), 0755));
  folder.write("kept/s.scenarios", before);
  ASSERT_EQ(0, symlink("../kept/s.scenarios", (folder.path + "/links/soft.scenarios").c_str()));
  command_result r = run({"--update", "links/soft.scenarios"});
  EXPECT_EQ("ok   links/soft.scenarios:2: s (output updated)\n1 passed, 0 failed\n", r.out);
  EXPECT_EQ(after, folder.read("kept/s.scenarios"));
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report a regular file. The check
  // would fail if the update had put a new file in the link's place.
  ASSERT_EQ(0, lstat((folder.path + "/links/soft.scenarios").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  folder.write("kept/s.scenarios", before);
  // Two names for one file. Were the new text written to another file and renamed over one name,
  // the other name would keep the old text, so both are read back.
  ASSERT_EQ(0, link((folder.path + "/kept/s.scenarios").c_str(),
                    (folder.path + "/links/hard.scenarios").c_str()));
  r = run({"--update", "links/hard.scenarios"});
  EXPECT_EQ(TEST_PASSED, r.status);
  EXPECT_EQ(after, folder.read("kept/s.scenarios"));
  EXPECT_EQ(after, folder.read("links/hard.scenarios"));

  folder.write("kept/s.scenarios", before);
  // The refusal has to leave the text as it was, and the scenario is then reported as failed
  // against its old expectation. The status is that of a usage error, which outranks the failed
  // scenario.
  ASSERT_EQ(0, chmod((folder.path + "/kept/s.scenarios").c_str(), 0444));
  r = run({"--update", "kept/s.scenarios"});
  EXPECT_EQ(0u, r.out.find("FAIL kept/s.scenarios:2: s\n"));  // judged by the file as it is
  EXPECT_EQ(
      "pilot-test: cannot rewrite 'kept/s.scenarios': it is read-only; it is left as it was\n",
      r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  EXPECT_EQ(before, folder.read("kept/s.scenarios"));
}

TEST_F(PilotTest, UpdateNeverWritesWhatItWouldRefuseToRead) {
  // Two outputs of 9 MB of control bytes, each written as \xNN: 72 MB, over the 64 MiB a
  // scenario file may hold.
  std::string bytes(250, '\x01');
  // A round prints two lines of 251 bytes, so 18,000 rounds give about 9 MB, below the 16 MiB at
  // which a lesson is stopped. Written down, a line takes 1,003 bytes: "| ", 250 escapes of four
  // characters and a newline. One output is then about 36 MB.
  folder.write("flood.pil",
               "*L\nT:" + bytes + "\nT:" + bytes + "\nC: #N = #N + 1\nJ(#N < 18000): *L\n");
  // Two scenarios are needed: one rewritten output would still fit under 64 MiB, and the two
  // together come to 72,216,000 bytes and a little more, which the message gives as 68 MiB.
  const std::string before = "lesson: flood.pil\nscenario: one\n| old\nscenario: two\n| old\n";
  folder.write("s.scenarios", before);
  command_result r = run({"--update", "s.scenarios"});
  EXPECT_EQ(
      "pilot-test: cannot rewrite 's.scenarios': the new text would be 68 MiB, more than the 64 "
      "MiB a scenario file may hold; it is left as it was\n",
      r.err);
  EXPECT_EQ(TEST_USAGE_ERROR, r.status);
  EXPECT_EQ(before, folder.read("s.scenarios"));
  // Since the rewriting was refused, the scenario is judged by the output still in the file and
  // fails; it must not be reported as updated.
  EXPECT_EQ(0u, r.out.find("FAIL s.scenarios:2: one\n"));
}

TEST_F(PilotTest, UpdateWritesAnyByteReadably) {
  // The lesson prints what is hard to write down in a scenario file: a tab, a blank at a line's
  // end, a backslash, a control byte, a row of backquotes and, at its end, a prompt without a
  // newline.
  folder.write("bytes.pil",
               "T:tab\there, blank at the end \n"
               "T:C:\\temp and a bell \x07\n"
               "T:```\n"
               "A:\n");
  // "never shows: y" holds although the answer contains a y, because typed answers are no part of
  // the output. The line is also the last of the file and has no newline, and the rewriting must
  // not add one.
  folder.write("s.scenarios",
               "lesson: bytes.pil\n"
               "scenario: bytes\n"
               "answer: x\\x1Ay\n"
               "| old\n"
               "never shows: y");
  command_result r = run({"--update", "s.scenarios"});
  EXPECT_EQ("ok   s.scenarios:2: bytes (output updated)\n1 passed, 0 failed\n", r.out);
  // Text is escaped just where it would be lost or misread: the blank at the end becomes \s, the
  // backslash is doubled and the bell becomes \x07, while the tab inside the line and the
  // backquotes stay. The answer line keeps its own escape as it was typed.
  EXPECT_EQ(
      "lesson: bytes.pil\n"
      "scenario: bytes\n"
      "answer: x\\x1Ay\n"
      "| tab\there, blank at the end\\s\n"
      "| C:\\\\temp and a bell \\x07\n"
      "| ```\n"
      "| > \\\n"
      "never shows: y",
      folder.read("s.scenarios"));
}

}  // namespace

}  // namespace pilot::tester
