// The printers: the caret under the right byte whatever the line holds, colors, and JSON that
// stays valid whatever bytes the lesson holds.
#include "check/print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/checker.h"

namespace pilot::check {

namespace {

std::string text_of(const std::string& lesson, bool color = false) {
  std::string out;
  print_text(check_lesson("l.pil", lesson).findings, color, out);
  return out;
}

std::string json_of(const std::string& lesson) {
  std::string out;
  bool first = true;
  print_json_open(out);
  print_json(check_lesson("l.pil", lesson).findings, first, out);
  print_json_close(first, out);
  return out;
}

TEST(PrintText, CaretUnderThePlace) {
  // A tab before the place stays a tab under it; the bytes of one UTF-8 character take one
  // column, there and in the column printed; a control byte shows as \xNN, four columns wide.
  EXPECT_EQ(
      "l.pil:1:7: warning: pilot reads `$5` as a variable and reports it as undefined: nothing of "
      "this line takes effect [sigil-text]\n"
      "    1 | \tT:\xc3\xa9\\x01 $5 now\n"
      "      | \t        ^~\n"
      "l.pil:1:7: note: every `$` and `#` in a text begins a variable; write the word instead, as "
      "in `5 dollars` or `number 1`\n",
      text_of("\tT:\xc3\xa9\x01 $5 now\n"));
}

TEST(PrintText, ControlBytesOfTheFileNameAndTheLineWrittenOut) {
  std::string out;
  print_text(check_lesson("a\x1b]0;x\x07.pil", "T:\x1b[2J\x1b[2J $5\n").findings, false, out);
  EXPECT_EQ(0u, out.find("a\\x1b]0;x\\x07.pil:1:"));
  EXPECT_NE(std::string::npos, out.find("    1 | T:\\x1b[2J\\x1b[2J $5\n"
                                        "      |                  ^~\n"));
  EXPECT_EQ(std::string::npos, out.find('\x1b'));
  EXPECT_EQ(std::string::npos, out.find('\x07'));
}

TEST(PrintText, Colors) {
  EXPECT_EQ(
      "\033[1ml.pil:1:1:\033[m \033[1;31merror:\033[m this instruction has no colon: pilot reports "
      "`Badly formed instruction`, and takes everything after the letter as its text "
      "[\033[1;31mno-colon\033[m]\n"
      "    1 | Thello\n"
      "      | \033[1;32m^\033[m\n"
      "\033[1ml.pil:1:2:\033[m \033[1;36mnote:\033[m did you mean `T:hello`?\n",
      text_of("Thello\n", true));
}

TEST(PrintText, Summary) {
  EXPECT_EQ("", summary_text(finding_counts{}));
  EXPECT_EQ("1 error, 2 warnings, 1 note", summary_text(finding_counts{1, 2, 1}));
  EXPECT_EQ("3 errors", summary_text(finding_counts{3, 0, 0}));
}

TEST(PrintJson, ColumnsInCharacters) {
  // "Où est $X ?": `$X` stands at byte 11, character 10.
  std::string lesson = "T:O\xc3\xb9 est $X ?\nM: caf\xc3\xa9,th\xc3\xa9\n";
  check_result result = check_lesson("l.pil", lesson);
  ASSERT_EQ(2u, result.findings.size());
  const finding& undefined = result.findings[0];
  EXPECT_EQ(11, undefined.column);  // the bytes stay for tools that count them
  EXPECT_EQ(10, undefined.char_column);
  EXPECT_EQ(12, undefined.char_end_column);
  std::string out;
  bool first = true;
  print_json(result.findings, first, out);
  EXPECT_NE(std::string::npos, out.find("\"line\":1,\"column\":10,\"end_column\":12,"));
  // The comma's fix in characters: `café,thé` from character 4 to 12.
  EXPECT_NE(std::string::npos,
            out.find("\"fix\":{\"line\":2,\"column\":4,\"end_column\":12,\"text\":\"caf\xc3\xa9 "
                     "th\xc3\xa9\",\"safe\":true},\"notes\":[{\"line\":2,\"column\":4,"));
}

TEST(PrintText, ColumnsOfALongLinesPiecesInCharacters) {
  // Pilot cuts the line after 255 bytes, 254 characters here; the rest is a line of its own.
  std::string lesson = "R:\xc3\xa9" + std::string(251, 'x') + "$ABC\n";
  check_result result = check_lesson("l.pil", lesson);
  ASSERT_EQ(2u, result.findings.size());
  EXPECT_EQ(rule_id::long_line, result.findings[0].rule);
  EXPECT_EQ(256, result.findings[0].column);
  EXPECT_EQ(255, result.findings[0].char_column);
  EXPECT_EQ(rule_id::unknown_statement, result.findings[1].rule);
  EXPECT_EQ(255, result.findings[1].char_column);
}

TEST(PrintJson, FieldsAndEscapes) {
  EXPECT_EQ("[]\n", json_of("T:fine\n"));
  std::string out;
  bool first = true;
  print_json_open(out);
  print_json(check_lesson("a\"b\\\x01\xff\xc3\xa9.pil", "Thello\n").findings, first, out);
  print_json_close(first, out);
  EXPECT_EQ(
      "[\n"
      "{\"file\":\"a\\\"b\\\\\\u0001\\ufffd\xc3\xa9.pil\",\"line\":1,\"column\":1,\"end_column\":2,"
      "\"severity\":\"error\",\"rule\":\"no-colon\",\"message\":\"this instruction has no colon: "
      "pilot reports `Badly formed instruction`, and takes everything after the letter as its "
      "text\",\"fix\":{\"line\":1,\"column\":2,\"end_column\":2,\"text\":\":\",\"safe\":true},"
      "\"notes\":["
      "{\"line\":1,\"column\":2,\"message\":\"did you mean `T:hello`?\"}]}\n"
      "]\n",
      out);
}

}  // namespace

}  // namespace pilot::check
