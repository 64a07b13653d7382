// Checks of the case file parser, the runner and the failure display, so a broken
// runner cannot pass cases by accident.

#include "case_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "byte_text.h"
#include "case_run.h"

namespace pilot::transcript {
namespace {

using namespace std::string_literals;

// Expands with the fixed values /p and /d, so a row can state its result as plain bytes. The
// expectation does not stop the test: after a failed decode the bytes gathered so far are still
// returned and compared.
std::string decode(std::string_view line, bool placeholders = false) {
  body_text body;
  std::string error;
  EXPECT_TRUE(decode_body_line(line, placeholders, &body, &error)) << line << ": " << error;
  return expand(body.text, placeholder_values{"/p", "/d"});
}

TEST(CaseFile, DecodesBodyEscapes) {
  struct row {
    std::string_view line;
    // An owning string, so that rows with a zero byte can use the s suffix; conversion from a
    // plain literal would stop at that byte.
    std::string bytes;
  };
  const row rows[] = {
      {"plain text", "plain text\n"},
      {R"(a\\b)", "a\\b\n"},
      {R"(\t\r\n\0\z)", "\t\r\n\0\x1a\n"s},
      {R"(\x41\xfF\x00)", "A\xff\0\n"s},
      {R"(\{3:ab}|\{0:zz}|)", "ababab||\n"},
      {R"(\{2:\t{x}})", "\\t{x\\t{x}\n"},
      {R"(no line feed\)", "no line feed"},
      {R"(ends in backslash\\)", "ends in backslash\\\n"},
      {R"(\\\)", "\\"},
      {R"(\)", ""},
      {"", "\n"},
      {R"(\---)", "---\n"},
      {R"(\=== x)", "=== x\n"},
      {"{prog} {dir}", "{prog} {dir}\n"},
  };
  // Placeholders are off here, which is why the row with {prog} and {dir} expects them back
  // unchanged.
  for (const row& row : rows) EXPECT_EQ(decode(row.line), row.bytes) << row.line;

  // {x} is no placeholder and stays. The repeat ends at the first '}', so it yields the bytes
  // {prog undecoded, and the outer '}' completes them to a literal {prog} that is not expanded.
  EXPECT_EQ(decode(R"(open '{prog}' in {dir}{x}\{1:{prog}})", true), "open '/p' in /d{x}{prog}\n");
  // The largest count allowed, with one more byte for the line feed.
  EXPECT_EQ(decode(R"(\{10000000:a})").size(), MAX_REPEAT_COUNT + 1);
}

// The limits are tested apart: \{10000001:a} fails on its count alone, while the last row has a
// valid count but asks for 100000000 bytes, above the 67108864 of MAX_SECTION_BYTES. In \{3}ab:
// the brace closes before the colon.
TEST(CaseFile, RejectsMalformedEscapes) {
  const std::string_view bad[] = {
      R"(\q)",     R"(\x4)",     R"(\xg0)",          R"(\{3:ab)",  R"(\{x:ab})",
      R"(\{:ab})", R"(\{3}ab:)", R"(\{10000001:a})", R"(\{-1:a})", R"(\{10000000:0123456789})",
  };
  for (std::string_view line : bad) {
    body_text body;
    std::string error;
    EXPECT_FALSE(decode_body_line(line, true, &body, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

// All four cases go through one parse, so state left over from an earlier case would show. The
// third repeats 'args:' and 'argv0:' after the second, which would be refused as given twice if
// the flags were not reset.
TEST(CaseFile, ParsesCaseFields) {
  const std::string text =
      "# leading comment\n"
      "\n"
      "=== first: defaults\n"
      "--- program\n"
      "T:Hello\n"
      "# not a comment here\n"
      "--- status 0\n"
      "\n"
      "=== second, every field\n"
      "args: -d  {prog}\tx{dir}y\n"
      "argv0: abc\n"
      "# comment in the header\n"
      "--- input closed\n"
      "--- program none\n"
      "--- stderr\n"
      "--- output\n"
      "at {prog}\\\n"
      "--- status 27\n"
      "=== third\n"
      "argv0:\n"
      "args:\n"
      "--- input\n"
      "a\n"
      "\\---\n"
      "--- status 255\n"
      "=== fourth, another tool, files and the checker's verdict\n"
      "tool: pilot-test\n"
      "args: s.scenarios\n"
      "--- file s.scenarios\n"
      "lesson: x.pil\n"
      "--- file x.pil\n"
      "T:x\\\n"
      "--- check -Wall {dir} status=1\n"
      "{prog}:1:1\n"
      "--- status 1\n"
      "# comment\n";
  case_file file = parse_case_file(text, "x.t");
  // Fatal, like the count below it, because the rest of the test indexes into the cases.
  ASSERT_TRUE(file.ok) << file.error_line << ": " << file.error;
  ASSERT_EQ(file.cases.size(), 4u);
  const placeholder_values values{"/p", "/d"};

  const test_case& first = file.cases[0];
  EXPECT_EQ(first.name, "first: defaults");
  EXPECT_EQ(first.test_name, "first_defaults");
  EXPECT_EQ(first.file, "x.t");
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(first.tool, "pilot");
  EXPECT_EQ(first.argv0, "pilot");
  EXPECT_TRUE(first.files.empty());
  EXPECT_FALSE(first.check);
  // With no 'args:' line the case gets the single default argument {prog}.
  ASSERT_EQ(first.args.size(), 1u);
  EXPECT_EQ(expand(first.args[0], values), "/p");
  EXPECT_FALSE(first.program_missing);
  // A '#' line is a comment only outside a body; inside one it is content.
  EXPECT_EQ(first.program, "T:Hello\n# not a comment here\n");
  EXPECT_FALSE(first.stdin_closed);
  EXPECT_EQ(first.input, "");
  EXPECT_EQ(expand(first.output, values), "");
  EXPECT_FALSE(first.check_stderr);
  EXPECT_EQ(first.status, 0);

  const test_case& second = file.cases[1];
  EXPECT_EQ(second.test_name, "second_every_field");
  EXPECT_EQ(second.argv0, "abc");
  // Two blanks and a tab separate the words without creating empty arguments.
  ASSERT_EQ(second.args.size(), 3u);
  EXPECT_EQ(expand(second.args[0], values), "-d");
  EXPECT_EQ(expand(second.args[1], values), "/p");
  EXPECT_EQ(expand(second.args[2], values), "x/dy");
  EXPECT_TRUE(second.stdin_closed);
  EXPECT_TRUE(second.program_missing);
  // The stderr section is there but has no lines: the flag is set and the expected text is empty.
  EXPECT_TRUE(second.check_stderr);
  EXPECT_EQ(expand(second.expected_stderr, values), "");
  // The backslash at the end of the body line suppresses the line feed.
  EXPECT_EQ(expand(second.output, values), "at /p");
  EXPECT_EQ(second.status, 27);

  const test_case& third = file.cases[2];
  // 'argv0:' and 'args:' were written with nothing after them, so the empty values stand and no
  // defaults replace them.
  EXPECT_EQ(third.argv0, "");
  EXPECT_TRUE(third.args.empty());
  // The escaped \--- reaches the body as --- instead of starting a section.
  EXPECT_EQ(third.input, "a\n---\n");
  EXPECT_EQ(third.status, 255);

  const test_case& fourth = file.cases[3];
  EXPECT_EQ(fourth.tool, "pilot-test");
  // No 'argv0:' was given, so it follows the tool named in the header and not the first entry of
  // TOOLS.
  EXPECT_EQ(fourth.argv0, "pilot-test");
  ASSERT_EQ(fourth.args.size(), 1u);
  EXPECT_EQ(expand(fourth.args[0], values), "s.scenarios");
  ASSERT_EQ(fourth.files.size(), 2u);
  EXPECT_EQ(fourth.files[0].name, "s.scenarios");
  EXPECT_EQ(fourth.files[0].bytes, "lesson: x.pil\n");
  EXPECT_EQ(fourth.files[1].name, "x.pil");
  EXPECT_EQ(fourth.files[1].bytes, "T:x");
  EXPECT_EQ(fourth.status, 1);
  ASSERT_TRUE(fourth.check);
  EXPECT_EQ(fourth.check->line, 33);
  // Three words follow the marker, but status=1 is taken out and stored as the status.
  ASSERT_EQ(fourth.check->options.size(), 2u);
  EXPECT_EQ(expand(fourth.check->options[0], values), "-Wall");
  EXPECT_EQ(expand(fourth.check->options[1], values), "/d");
  EXPECT_EQ(fourth.check->status, 1);
  EXPECT_EQ(expand(fourth.check->output, values), "/p:1:1\n");
}

TEST(CaseFile, ReportsBadFilesWithLine) {
  struct row {
    std::string_view text;
    int line;
  };
  const row rows[] = {
      {"T:stray\n", 1},
      {"--- output\n", 1},
      {"# nothing but comments\n", 0},
      {"===\n--- status 0\n", 1},
      {"=== !!!\n--- status 0\n", 1},
      {"=== a\n--- status 0\n=== a?\n--- status 0\n", 3},
      {"=== a\n--- output\nx\n", 1},
      {"=== a\n--- output\nx\n=== b\n--- status 0\n", 1},
      {"=== a\n--- bogus\n--- status 0\n", 2},
      {"=== a\n--- output please\n--- status 0\n", 2},
      {"=== a\n--- output\n--- output\n--- status 0\n", 3},
      {"=== a\n--- status 0\n--- output\n", 3},
      {"=== a\n--- status 0\nstray\n", 3},
      {"=== a\n--- status\n", 2},
      {"=== a\n--- status 256\n", 2},
      {"=== a\n--- status 1x\n", 2},
      {"=== a\nstray\n--- status 0\n", 2},
      {"=== a\nargs: x\nargs: y\n--- status 0\n", 3},
      {"=== a\n--- program none\nT:x\n--- status 0\n", 3},
      {"=== a\n--- input closed\n\n--- status 0\n", 3},
      {"=== a\n--- output\nok\nbad \\q\n--- status 0\n", 4},
      {"=== a\r\n--- status 0\n", 1},
      {"=== a\ntool: pilot-tester\n--- status 0\n", 2},
      {"=== a\ntool: pilot\ntool: pilot\n--- status 0\n", 3},
      {"=== a\n--- file\n--- status 0\n", 2},
      {"=== a\n--- file sub/x.txt\n--- status 0\n", 2},
      {"=== a\n--- file lesson.pil\n--- status 0\n", 2},
      {"=== a\n--- file x\n--- file x\n--- status 0\n", 3},
      {"=== a\n--- check\n--- check\n--- status 0\n", 3},
      {"=== a\n--- check status=256\n--- status 0\n", 2},
      {"=== a\n--- check\nbad \\q\n--- status 0\n", 3},
  };
  for (const row& row : rows) {
    case_file file = parse_case_file(row.text, "bad.t");
    EXPECT_FALSE(file.ok) << row.text;
    // The line shows that the intended check fired: a row refused for another reason would often
    // name a different line.
    EXPECT_EQ(file.error_line, row.line) << row.text << "(" << file.error << ")";
    EXPECT_FALSE(file.error.empty()) << row.text;
  }
}

// The runner holds each tool, and pilot-check on the case's lesson, to their bytes and status:
// a case that says something else fails, and says which verdict differs.
TEST(CaseRun, HoldsEachToolAndTheCheckerToTheirBytes) {
  struct row {
    std::string_view text;
    std::string_view problem;  // a part of what run_case says; "" when the case must pass
  };
  // The first row passes with a check section that has no body and no status=N, so pilot-check
  // must print nothing and exit with 0. The next rows change one expectation each, in the output
  // or status of pilot or of the checker. The last two give the tool its input through file
  // sections.
  const row rows[] = {
      {"=== a\n--- program\nT:x\n--- check\n--- output\nx\n--- status 0\n", ""},
      {"=== a\n--- program\nT:x\n--- output\ny\n--- status 0\n", "stdout differs"},
      {"=== a\n--- program\nT:x\n--- output\nx\n--- status 1\n", "pilot's exit status"},
      {"=== a\n--- program\nT:x\n--- check\nnothing\n--- output\nx\n--- status 0\n",
       "the checker's verdict (line 4): pilot-check's stdout differs"},
      {"=== a\n--- program\nT:x\n--- check status=1\n--- output\nx\n--- status 0\n",
       "pilot-check's exit status: expected 1, got 0"},
      {"=== a\ntool: pilot-check\nargs: b.pil\n--- file b.pil\nJ: *NOWHERE\n--- output\n--- "
       "status 0\n",
       "pilot-check's exit status: expected 0, got 1"},
      {"=== a\ntool: pilot-test\nargs: s.scenarios\n--- program\nT:x\n--- file s.scenarios\n"
       "lesson: lesson.pil\nscenario: x\n| x\n--- output\nok   s.scenarios:2: x\n1 passed, 0 "
       "failed\n--- stderr\n--- status 0\n",
       ""},
  };
  for (const row& row : rows) {
    case_file file = parse_case_file(row.text, "run.t");
    // Fatal, because a row that does not parse may leave no case for at(0) to return, and its
    // failure would say nothing about the runner.
    ASSERT_TRUE(file.ok) << row.text << file.error;
    std::string problem = run_case(file.cases.at(0));
    if (row.problem.empty()) {
      EXPECT_EQ(problem, "") << row.text;
    } else {
      // Looks for a fragment, so the rest of the report may change its wording without breaking
      // the row.
      EXPECT_NE(problem.find(row.problem), std::string::npos) << row.text << problem;
    }
  }
}

TEST(ByteText, ShowsEveryByteAndTheFirstDifference) {
  // The s suffix keeps the bytes after \0 in the input. The line feed alone comes through
  // unescaped.
  EXPECT_EQ(escape_bytes("a\\b\r\t\0\x1a\x7f\xc3\n"s), "a\\\\b\\r\\t\\0\\x1a\\x7f\\xc3\n");
  // The final line feed shows as a second, empty '|' line; the next check has no line feed and so
  // only one line.
  EXPECT_EQ(show_block("Hi\n", 0), "    |Hi\n    |\n");
  EXPECT_EQ(show_block("Hi", 0), "    |Hi\n");
  EXPECT_EQ(show_block("", 0), "    (empty)\n");
  // One text is a prefix of the other, so the difference lies at the shorter size.
  EXPECT_EQ(first_difference("Hello\n", "Hello"), 5u);
  EXPECT_EQ(first_difference("abc", "abd"), 2u);

  std::string mismatch = describe_mismatch("stdout", "Hello\n", "Hello");
  EXPECT_NE(mismatch.find("byte offset 5 (expected 6 bytes, got 5)"), std::string::npos)
      << mismatch;

  // 16384 bytes, well over the limit for showing a text whole. The window around 4096 runs from
  // 3696 to 4496, which is 800 bytes; the two notes and the indent fit in what remains below 3 *
  // 400 = 1200.
  std::string long_text(MAX_SHOWN_BYTES * 4, 'a');
  std::string shown = show_block(long_text, MAX_SHOWN_BYTES);
  EXPECT_LT(shown.size(), 3 * CONTEXT_BYTES);
  EXPECT_NE(shown.find("of " + std::to_string(long_text.size())), std::string::npos);
}

}  // namespace
}  // namespace pilot::transcript
