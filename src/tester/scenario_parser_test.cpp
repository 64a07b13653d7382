// Reading scenario files: every statement, the scope of lesson: and trace:, and the faults,
// each with its line and message.
#include "tester/scenario_parser.h"

#include <gtest/gtest.h>

namespace pilot::tester {

namespace {

// The expectation is not fatal, so the scenarios read are returned even after a failure, and a
// caller that indexes them goes on with whatever was parsed.
scenario_file parse_ok(std::string_view text) {
  scenario_file f;
  std::vector<format_error> faults;
  // The streamed part runs only when the expectation fails, so faults.at(0) is not reached for a
  // good text, where the list is empty.
  EXPECT_TRUE(parse_scenario_file(text, f, faults))
      << faults.at(0).line << ": " << faults.at(0).message;
  return f;
}

// The faults of a text, one "LINE: message" each.
std::vector<std::string> faults_of(std::string_view text) {
  scenario_file f;
  std::vector<format_error> faults;
  // The return value is checked apart from the list: a parser that filled the list but returned
  // true would fail here, whatever the caller compares.
  EXPECT_FALSE(parse_scenario_file(text, f, faults));
  std::vector<std::string> shown;
  // Each entry is a string of its own, so the result does not depend on the text, and callers may
  // pass a temporary string.
  for (const format_error& e : faults) shown.push_back(std::to_string(e.line) + ": " + e.message);
  return shown;
}

// One scenario holds the statements in a single text, so each field is checked beside the others.
// The line numbers expected below count from 1 and include comments and blank lines; adding a line
// to the text shifts those of the statements after it.
TEST(ScenarioParser, EveryStatement) {
  // Two levels of escapes meet in this literal. \\s reaches the parser as a backslash and an s and
  // is for it to decode, while \t in the first output line is already a real tab when the parser
  // sees it.
  scenario_file f = parse_ok(
      "# a comment\n"
      "lesson: capitals.pil\n"
      "\n"
      "scenario: Lyon, then Paris\n"
      "  answer: Ann\n"
      "answer:\n"
      "answer: \\sPar\\tis\\s\n"
      "input ends\n"
      "status: 1\n"
      "shows: Not quite\n"
      "  # comments may stand between statements\n"
      "shows line: Right, Ann!\n"
      "never shows: It is Paris.\n"
      "| Hello\tthere\\s\n"
      "|\n"
      "|  # not a comment\n"
      "|status: 7\n"
      "  | > \\\n"
      "\n"
      "# after the scenario\n");
  ASSERT_EQ(1u, f.scenarios.size());
  const scenario& s = f.scenarios[0];
  EXPECT_EQ("Lyon, then Paris", s.name);
  // The scenario's line is that of its 'scenario:' statement, the fourth, after a comment, the
  // lesson and a blank line.
  EXPECT_EQ(4, s.line);
  EXPECT_EQ("capitals.pil", s.lesson);
  EXPECT_FALSE(s.trace);
  // The blanks written as \s survive at both ends of the third answer, and the bare 'answer:'
  // counts as an answer of its own rather than being dropped.
  EXPECT_EQ((std::vector<std::string>{"Ann", "", " Par\tis "}), s.answers);
  // This list runs parallel to the answers: entry i is the line on which answer i was written, so
  // the empty answer needs its entry too.
  EXPECT_EQ((std::vector<int>{5, 6, 7}), s.answer_lines);
  EXPECT_TRUE(s.input_ends);
  EXPECT_EQ(1, s.status);
  EXPECT_EQ(9, s.status_line);
  ASSERT_EQ(3u, s.checks.size());
  EXPECT_EQ(check_kind::shows, s.checks[0].kind);
  EXPECT_EQ("Not quite", s.checks[0].text);
  EXPECT_EQ(10, s.checks[0].line);
  EXPECT_EQ(check_kind::shows_line, s.checks[1].kind);
  EXPECT_EQ(check_kind::never_shows, s.checks[2].kind);
  EXPECT_EQ("It is Paris.", s.checks[2].text);
  ASSERT_TRUE(s.output.has_value());
  // One blank after the bar belongs to the form and is dropped: '|  # not a comment' keeps one of
  // its two, and '|status: 7' loses nothing. A bare bar gives an empty line. The backslash that
  // ends the last line takes away its newline, so the output ends in '> ', as a prompt does.
  EXPECT_EQ("Hello\tthere \n\n # not a comment\nstatus: 7\n> ", *s.output);
  EXPECT_EQ(14, s.output_first_line);
  EXPECT_EQ(18, s.output_last_line);
  EXPECT_EQ(18, s.last_line);
  EXPECT_FALSE(s.expects_nothing());
}

// The second scenario overrides both settings and the third gives neither, so the third shows that
// an override ends with its scenario and the values from the top come back.
TEST(ScenarioParser, TopOfTheFileAppliesToEveryScenarioUnlessOneSaysOtherwise) {
  scenario_file f = parse_ok(
      "lesson: a.pil\n"
      "trace: on\n"
      "scenario: one\n"
      "scenario: two\n"
      "lesson: ../b.pil\n"
      "trace: off\n"
      "answer: x\n"
      "scenario: three\n");
  ASSERT_EQ(3u, f.scenarios.size());
  EXPECT_EQ("a.pil", f.scenarios[0].lesson);
  EXPECT_TRUE(f.scenarios[0].trace);
  EXPECT_TRUE(f.scenarios[0].expects_nothing());
  // With no statements of its own, a scenario's last line is its 'scenario:' line.
  EXPECT_EQ(3, f.scenarios[0].last_line);
  EXPECT_EQ("../b.pil", f.scenarios[1].lesson);
  EXPECT_FALSE(f.scenarios[1].trace);
  EXPECT_EQ(7, f.scenarios[1].last_line);
  EXPECT_EQ("a.pil", f.scenarios[2].lesson);
  EXPECT_TRUE(f.scenarios[2].trace);
  EXPECT_EQ(0, f.scenarios[2].status);
}

// The carriage return of a line end must go before the rest of the line is judged. Otherwise the
// backslash after 'last' would not be the final character and could not take away the newline. The
// escape \r in the answer is decoded as text, so that carriage return stays.
TEST(ScenarioParser, WindowsLineEndsReadAsPlainOnes) {
  scenario_file f =
      parse_ok("lesson: a.pil\r\nscenario: s\r\nanswer: x\\r\r\n| line\r\n| last\\\r\n");
  const scenario& s = f.scenarios[0];
  EXPECT_EQ(std::vector<std::string>{"x\r"}, s.answers);
  EXPECT_EQ("line\nlast", *s.output);
}

TEST(ScenarioParser, FaultsNameTheirLine) {
  struct fault_case {
    const char* text;
    // 0 stands for a fault of the file as a whole, which has no line to point at.
    int line;
    const char* message;
  };
  const fault_case cases[] = {
      {"", 0, "no scenarios: a scenario starts with a line 'scenario: NAME'"},
      {"lesson: a.pil\n# only a comment\n", 0,
       "no scenarios: a scenario starts with a line 'scenario: NAME'"},
      {"scenario: s\nanswer: x\n", 1,
       "the scenario 's' has no lesson: write 'lesson: FILE' above the first scenario or in this "
       "one"},
      {"lesson: a.pil\nanswer: x\n", 2,
       "answer: above the first scenario: start one with a line 'scenario: NAME'"},
      {"lesson: a.pil\n| Hello\n", 2,
       "a line of the output above the first scenario: start one with a line 'scenario: NAME'"},
      {"lesson: a.pil\nscenario: s\nreply: Ann\n", 3,
       "not a line of a scenario file: 'reply: Ann' (a line is blank, a # comment, a line of "
       "the whole output after |, or begins with lesson:, trace:, scenario:, answer:, input "
       "ends, input waits, status:, shows:, shows line:, never shows:, learner:, date:, "
       "score:, digest:, score variable:, learner variable: or mastery:)"},
      {"lesson: a.pil\nscenario: s\nHello! What is your name?\n", 3,
       "not a line of a scenario file: 'Hello! What is your name?' (a line is blank, a # "
       "comment, a line of the whole output after |, or begins with lesson:, trace:, "
       "scenario:, answer:, input ends, input waits, status:, shows:, shows line:, never shows:, "
       "learner:, date:, score:, digest:, score variable:, learner variable: or mastery:)"},
      {"lesson: a.pil\nscenario: s\nAnswer: Ann\n", 3,
       "write 'answer:' in lower case, with its colon"},
      {"lesson: a.pil\nscenario: s\nInput Ends\n", 3, "write 'input ends' in lower case"},
      {"lesson: a.pil\nscenario: s\nanswer: Ann \n", 3,
       "the line ends in a blank or a tab, which editors hide: remove it, or write \\s for a "
       "blank or \\t for a tab that belongs to the text"},
      {"lesson: a.pil\nscenario: s\n| Hello\t\n", 3,
       "the line ends in a blank or a tab, which editors hide: remove it, or write \\s for a "
       "blank or \\t for a tab that belongs to the text"},
      {"lesson: a.pil\nscenario: s\n| \n", 3,
       "the line ends in a blank or a tab, which editors hide: remove it, or write \\s for a "
       "blank or \\t for a tab that belongs to the text"},
      {"lesson: a.pil\nscenario: s\n| one\n| two\n\n| three\n", 6,
       "the lines of the output must follow one another, but lines 3-4 came before"},
      {"lesson: a.pil\nscenario: s\n| one\nstatus: 0\n| two\n", 5,
       "the lines of the output must follow one another, but lines 3-3 came before"},
      {"lesson: a.pil\nscenario: s\ninput ends\nanswer: late\n", 4,
       "an answer after 'input ends': the input has ended by then"},
      {"lesson: a.pil\nscenario: s\ninput ends\ninput ends\n", 4,
       "a second 'input ends' in the scenario"},
      {"lesson: a.pil\nscenario: s\nanswer: two\\nlines\n", 3,
       "an answer is one line: write one 'answer:' line for each"},
      {"lesson: a.pil\nscenario: s\nstatus: 256\n", 3,
       "the status is a number from 0 to 255, not '256'"},
      {"lesson: a.pil\nscenario: s\nstatus: one\n", 3,
       "the status is a number from 0 to 255, not 'one'"},
      {"lesson: a.pil\nscenario: s\nstatus: 1\nstatus: 1\n", 4,
       "a second 'status:' in the scenario (the first is at line 3)"},
      {"lesson: a.pil\nscenario: s\nshows:\n", 3, "an empty text: every output holds it"},
      {"lesson: a.pil\nscenario: s\nshows line: a\\nb\n", 3,
       "'shows line:' takes one line; use 'shows:' for text across lines"},
      {"lesson: a.pil\nscenario: s\nshows: C:\\Users\n", 3,
       "unknown escape \\U (the escapes are \\\\ \\s \\t \\r \\n \\xNN; write \\\\ for a "
       "backslash)"},
      {"lesson: a.pil\nscenario: s\n| C:\\Users\n", 3,
       "unknown escape \\U (the escapes are \\\\ \\s \\t \\r \\n \\xNN; write \\\\ for a "
       "backslash)"},
      {"lesson:\n", 1, "'lesson:' needs the lesson's file name"},
      {"lesson: a.pil\nlesson: b.pil\n", 2,
       "a second 'lesson:' above the first scenario (the first is at line 1)"},
      {"lesson: a.pil\nscenario: s\nlesson: b.pil\nlesson: c.pil\n", 4,
       "a second 'lesson:' in the scenario (the first is at line 3)"},
      {"lesson: a.pil\ntrace: yes\n", 2, "'trace:' is on or off, not 'yes'"},
      {"lesson: a.pil\nscenario:\n", 2, "a scenario needs a name: 'scenario: NAME'"},
      {"lesson: a.pil\nscenario: same\nscenario: other\nscenario: same\n", 4,
       "a second scenario named 'same' (the first is at line 2)"},
      {"lesson: a.pil\nscenario: s\nanswer: a\0b\n", 3,
       "a NUL byte in the line (write \\x00 for one)"},
  };
  for (const fault_case& c : cases) {
    // The NUL case needs its length; the others end at their terminator.
    std::string_view text(c.text);
    // The case is recognised by its message, so another message holding the letters NUL would get
    // the longer view as well and read past its own text.
    if (std::string_view(c.message).find("NUL") != std::string_view::npos) {
      // The view made from the pointer stops before the NUL, after 'answer: a'. Three more bytes
      // take in the NUL, the b and the line feed; a change to what follows the NUL in that case
      // must change this number.
      text = std::string_view(c.text, text.size() + 3);
    }
    SCOPED_TRACE(text);
    // The whole list is compared, so a further fault fails the case too. That is how 'lesson:'
    // alone shows that a file with another fault is not also told it has no scenarios.
    EXPECT_EQ(std::vector<std::string>{std::to_string(c.line) + ": " + c.message}, faults_of(text));
  }
}

TEST(ScenarioParser, EveryFaultIsReportedInTheOrderOfItsLines) {
  EXPECT_EQ((std::vector<std::string>{
                "1: the scenario 'first' has no lesson: write 'lesson: FILE' above the first "
                "scenario or in this one",
                "2: the status is a number from 0 to 255, not 'x'",
                "3: write 'shows:' in lower case, with its colon",
                "4: a scenario needs a name: 'scenario: NAME'",
                "4: the scenario '' has no lesson: write 'lesson: FILE' above the first "
                "scenario or in this one",
                "6: an answer after 'input ends': the input has ended by then",
                "8: a second scenario named 'first' (the first is at line 1)",
            }),
            faults_of("scenario: first\n"
                      "status: x\n"
                      "Shows: y\n"
                      "scenario:\n"
                      "input ends\n"
                      "answer: z\n"
                      "\n"
                      "scenario: first\n"
                      "lesson: a.pil\n"));
  // A file that is no scenario file at all is not reported line by line to its end.
  std::string junk;
  for (int i = 0; i < 1000; i++) junk += "junk\n";
  std::vector<std::string> faults = faults_of(junk);
  // A thousand bad lines give 100 faults and one entry that counts the other 900. The lack of a
  // scenario is not added to that count.
  ASSERT_EQ(101u, faults.size());
  EXPECT_EQ(
      "100: not a line of a scenario file: 'junk' (a line is blank, a # comment, a line of "
      "the whole output after |, or begins with lesson:, trace:, scenario:, answer:, "
      "input ends, input waits, status:, shows:, shows line:, never shows:, learner:, date:, "
      "score:, digest:, score variable:, learner variable: or mastery:)",
      faults[99]);
  // The counting entry comes last although its line is 0, so the list is in line order only up to
  // it.
  EXPECT_EQ("0: 900 more faults are not reported: correct these first", faults[100]);
}

// Four scenarios cover a full record, a score without a total, a scenario with no record fields,
// and one with the digest, the two variables and the mastery score.
TEST(ScenarioParser, ARecordOfALearnersRun) {
  scenario_file f = parse_ok(
      "# The record of one learner's run, saved by its learner page.\n"
      "lesson: capitals.pil\n"
      "scenario: Ann, 2026-12-25 17:40\n"
      "learner: Ann \\x1b\\s\n"
      "date: 2026-12-25T17:40:12Z\n"
      "score: 4 of 5\n"
      "answer: Ann\n"
      "input waits\n"
      "| Hello! What is your name?\n"
      "scenario: no score out of\n"
      "score: -3\n"
      "scenario: nothing of a record\n"
      "scenario: what the learner page writes now\n"
      "digest: 0123456789abcdef\n"
      "learner variable: $NAME\n"
      "score variable: #SCORE\n"
      "mastery: -2\n");
  const scenario& s = f.scenarios[0];
  // Decoded escapes may leave a control character and a closing blank in the name; both are kept
  // as they are.
  EXPECT_EQ("Ann \x1b ", s.learner);
  EXPECT_EQ("2026-12-25T17:40:12Z", s.date);
  ASSERT_TRUE(s.score.has_value());
  EXPECT_EQ(4, s.score->points);
  EXPECT_EQ(std::optional<int64_t>(5), s.score->out_of);
  EXPECT_TRUE(s.input_waits);
  EXPECT_FALSE(s.input_ends);
  // The same scenario keeps its two ways of stopping apart: 'input waits' sets its own flag,
  // leaves input_ends false, and records its line, 8.
  EXPECT_EQ(8, s.input_line);
  ASSERT_TRUE(f.scenarios[1].score.has_value());
  EXPECT_EQ(-3, f.scenarios[1].score->points);
  // A score without 'of' is still a score: the outer optional is filled and the total is left
  // empty, which differs from a total of 0.
  EXPECT_FALSE(f.scenarios[1].score->out_of.has_value());
  EXPECT_FALSE(f.scenarios[2].score.has_value());
  EXPECT_EQ("", f.scenarios[2].learner);
  EXPECT_FALSE(f.scenarios[2].is_record());
  const scenario& now = f.scenarios[3];
  EXPECT_TRUE(now.is_record());
  EXPECT_EQ("0123456789abcdef", now.digest);
  EXPECT_EQ("$NAME", now.learner_variable);
  EXPECT_EQ("#SCORE", now.score_variable);
  EXPECT_EQ(std::optional<int64_t>(-2), now.mastery);
  // A digest above the first scenario is every scenario's, as a lesson is.
  scenario_file top = parse_ok(
      "lesson: a.pil\ndigest: 00000000ffffffff\nscenario: a\nscenario: b\n"
      "digest: 1111111111111111\n");
  // Scenario a keeps the digest from the top even though b, further down, gives its own.
  EXPECT_EQ("00000000ffffffff", top.scenarios[0].digest);
  EXPECT_EQ("1111111111111111", top.scenarios[1].digest);
}

TEST(ScenarioParser, FaultsOfARecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"score: four of five",
       "3: the score is a whole number, or one 'of' another as in 'score: 4 of 5', not 'four of "
       "five'"},
      {"score: 4 of",
       "3: the score is a whole number, or one 'of' another as in 'score: 4 of 5', "
       "not '4 of'"},
      {"score: 4/5",
       "3: the score is a whole number, or one 'of' another as in 'score: 4 of 5', not '4/5'"},
      {"score: 1234567890",
       "3: the score is a whole number, or one 'of' another as in 'score: 4 of 5', not "
       "'1234567890'"},
      {"score: 1\nscore: 2", "4: a second 'score:' in the scenario (the first is at line 3)"},
      {"learner: Ann\nlearner: Bo",
       "4: a second 'learner:' in the scenario (the first is at line 3)"},
      {"date: today\ndate: now", "4: a second 'date:' in the scenario (the first is at line 3)"},
      {"input waits\nanswer: x", "4: an answer after 'input waits': the learner stopped before it"},
      {"input waits\ninput ends",
       "4: 'input ends' after 'input waits' (line 3): the scenario says one of them"},
      {"input waits\ninput waits", "4: a second 'input waits' in the scenario"},
      {"status: 0\ninput waits",
       "3: 'status:' with 'input waits' (line 4): a lesson that waits for an answer has not "
       "ended"},
      {"digest: 0123456789ABCDEF",
       "3: a digest is 16 hex digits in lower case, as pilot-test and the learner page write "
       "it, not '0123456789ABCDEF'"},
      {"digest: 0123",
       "3: a digest is 16 hex digits in lower case, as pilot-test and the "
       "learner page write it, not '0123'"},
      {"digest: 0123456789abcdef\ndigest: 0123456789abcdef",
       "4: a second 'digest:' in the scenario (the first is at line 3)"},
      {"score variable: SCORE",
       "3: 'score variable:' names a number variable, such as #SCORE, not 'SCORE'"},
      {"score variable: $NAME",
       "3: 'score variable:' names a number variable, such as #SCORE, not '$NAME'"},
      {"learner variable: #A_VERY_LONG_NAME_OF_20",
       "3: 'learner variable:' names a text variable, such as $NAME, not "
       "'#A_VERY_LONG_NAME_OF_20'"},
      {"learner variable: $N-1",
       "3: 'learner variable:' names a text variable, such as $NAME, not '$N-1'"},
      {"mastery: most", "3: the mastery score is a whole number, not 'most'"},
      {"mastery: 1\nmastery: 2", "4: a second 'mastery:' in the scenario (the first is at line 3)"},
  };
  for (const auto& [lines, fault] : cases) {
    SCOPED_TRACE(lines);
    // Here the expected text already holds its line number, unlike the table of
    // FaultsNameTheirLine, where the number is added in the loop.
    EXPECT_EQ(std::vector<std::string>{fault},
              faults_of("lesson: a.pil\nscenario: s\n" + std::string(lines) + "\n"));
  }
  // Learner belongs to one run, so it is refused above the first scenario, where lesson, trace and
  // digest are allowed.
  EXPECT_EQ((std::vector<std::string>{"1: learner: above the first scenario: start one with a "
                                      "line 'scenario: NAME'"}),
            faults_of("learner: Ann\nlesson: a.pil\nscenario: s\n"));
}

// The slips are a letter added, left out, replaced or swapped with its neighbour, and a missing
// blank. 'input ends' is suggested without a colon, since that statement has none.
TEST(ScenarioParser, ANearNameIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"answers: Ann", "answer:"},
      {"anwser: Ann", "answer:"},
      {"show: Paris", "shows:"},
      {"nevershows: Paris", "never shows:"},
      {"shows lines: Paris", "shows line:"},
      {"stauts: 1", "status:"},
      {"input end", "input ends"},
      {"learnr: Ann", "learner:"},
      {"lessen: a.pil", "lesson:"},
  };
  for (const auto& [line, near] : cases) {
    SCOPED_TRACE(line);
    // The suggestion takes the place of the long list of what a line may be; the two do not appear
    // together.
    EXPECT_EQ((std::vector<std::string>{"3: not a line of a scenario file: '" + std::string(line) +
                                        "' (did you mean `" + near + "`?)"}),
              faults_of("lesson: a.pil\nscenario: s\n" + std::string(line) + "\n"));
  }
  // Far from every name: the list of what a line may be.
  EXPECT_NE(std::string::npos, faults_of("lesson: a.pil\nscenario: s\nanimal: cat\n")
                                   .at(0)
                                   .find("(a line is blank, a # comment"));
}

// This is the exception to the rule against closing blanks. '| ' with nothing after it remains a
// fault, as FaultsNameTheirLine checks, so the exception must not spread to output lines.
TEST(ScenarioParser, AnAnswerOfBlanksAloneIsAnEmptyAnswer) {
  scenario_file f = parse_ok("lesson: a.pil\nscenario: s\nanswer: \n  answer:\t \nanswer:\n");
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), f.scenarios[0].answers);
}

TEST(ScenarioParser, AByteOrderMarkIsPassedOver) {
  // A hex escape in a C++ literal takes in every hex digit that follows it. The letters l and x
  // end it here, but text starting with a digit or a to f would need the literal split after the
  // mark.
  scenario_file f = parse_ok("\xEF\xBB\xBFlesson: a.pil\nscenario: s\n| \xEF\xBB\xBFx\n");
  EXPECT_EQ("a.pil", f.scenarios[0].lesson);
  EXPECT_EQ("\xEF\xBB\xBFx\n", *f.scenarios[0].output);  // only the one before line 1
}

TEST(ScenarioParser, LinesEndingInACarriageReturnAloneAreNamedSo) {
  EXPECT_EQ((std::vector<std::string>{
                "0: the lines end in a carriage return alone, as on old Macs: save the file with "
                "line feeds (or carriage returns and line feeds) at the ends of its lines"}),
            faults_of("lesson: a.pil\rscenario: s\ranswer: x\r"));
  // A carriage return inside a file of line feeds is a byte of its line, as before.
  EXPECT_EQ("a\rb\n", *parse_ok("lesson: a.pil\nscenario: s\n| a\rb\n").scenarios[0].output);
}

}  // namespace

}  // namespace pilot::tester
