// The results' CSV: RFC 4180 quoting, any byte of an answer shown safely, no formula left to
// run, a column for each question and its marks, a cell cut where a spreadsheet cuts it.
#include "tester/results.h"

#include <gtest/gtest.h>

namespace pilot::tester {

namespace {

TEST(Results, ACellShowsEveryByteSafely) {
  const std::pair<std::string, std::string> cases[] = {
      {"Paris", "Paris"},
      {"", ""},
      {"Zoë, 東京 ✓", "Zoë, 東京 ✓"},  // valid UTF-8 as it is
      {"C:\\temp", "C:\\\\temp"},      // a backslash doubled, as in a scenario file
      {"a\tb\rc\x1B]0;x\x07", "a\\x09b\\x0dc\\x1b]0;x\\x07"},  // control bytes
      {"\x7F", "\\x7f"},
      {"\xFF\xC3 \xE2\x82", "\\xff\\xc3 \\xe2\\x82"},           // no part of valid UTF-8
      {"\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, a surrogate
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(shown, cell_text(text));
  }
}

TEST(Results, RowsQuotedAsRfc4180AndNoFormulaLeftToRun) {
  lesson_results lesson;
  lesson.questions = {{"Name?", 3, 2, {}, "", false},
                      {"Capital, please?", 8, 7, {}, "", true},
                      {"=1+1?", 12, 11, {}, "", false}};
  learner_result ann;
  ann.learner = "Ann \"the first\", of 3b";
  ann.date = "2026-12-25T17:40:12Z";
  ann.finished = true;
  ann.score = record_score{4, 5};
  ann.answers[0] = {{"Ann", answer_grade::none}};
  ann.answers[1] = {{"Lyon", answer_grade::wrong}, {"Paris", answer_grade::right}};  // a retry
  learner_result bo;
  bo.learner = "=HYPERLINK(\"http://x\")";
  bo.score = record_score{-2, std::nullopt};
  bo.answers[0] = {{"+1", answer_grade::none}};
  bo.answers[2] = {{"-", answer_grade::none}, {"@SUM(A1)", answer_grade::none}};
  bo.unplaced = {"\t", "tail"};
  bo.note = "marked again on the lesson as it is now";
  lesson.learners = {ann, bo};
  EXPECT_EQ(
      "learner,date,finished,score,out of,Name?,\"Capital, please?\",\"Capital, please? (mark)\","
      "'=1+1?,answers not placed,note\r\n"
      "\"Ann \"\"the first\"\", of 3b\",2026-12-25T17:40:12Z,yes,4,5,Ann,\"Lyon\nParis\","
      "\"wrong\nright\",,,\r\n"
      "\"'=HYPERLINK(\"\"http://x\"\")\",,no,-2,,'+1,,,\"'-\n@SUM(A1)\",\"\\x09\ntail\","
      "marked again on the lesson as it is now\r\n",
      results_csv(lesson));
  EXPECT_EQ("learner,date,finished,score,out of\r\n", results_csv(lesson_results()));
}

// A cell is cut where a spreadsheet would cut it (32,767 characters, a character beyond U+FFFF
// counting two), never inside a character or an escape, and says so.
TEST(Results, ACellTooLongForASpreadsheetIsCutAndSaysSo) {
  struct cut_case {
    std::string piece;
    size_t shown_bytes;  // of the piece in the cell
    size_t units;        // the characters a spreadsheet counts in it
  };
  const cut_case cases[] = {
      {"a", 1, 1},
      {"\xF0\x9F\x98\x80", 4, 2},  // U+1F600: two UTF-16 code units
      {"\x01", 4, 4},              // shown as \x01
  };
  for (const cut_case& c : cases) {
    SCOPED_TRACE(c.units);
    std::string answer;
    for (int i = 0; i < 40000; i++) answer += c.piece;
    lesson_results lesson;
    lesson.questions = {{"Q", 1, 0, {}, "", false}};
    learner_result row;
    row.answers[0] = {{answer, answer_grade::none}};
    lesson.learners = {row};
    std::string csv = results_csv(lesson);
    std::string cell = csv.substr(csv.rfind(',') + 1);
    cell.resize(cell.size() - 2);  // the row's end
    size_t mark = cell.find(" [cut: the whole cell is ");
    ASSERT_NE(std::string::npos, mark);
    EXPECT_EQ(" [cut: the whole cell is " + std::to_string(40000 * c.units) + " characters]",
              cell.substr(mark));
    EXPECT_EQ(0u, mark % c.shown_bytes);  // whole pieces only
    size_t kept_units = mark / c.shown_bytes * c.units;
    EXPECT_LE(kept_units + (cell.size() - mark), MAX_CELL_CHARS);
    EXPECT_GT(kept_units, MAX_CELL_CHARS - 100);
  }
}

}  // namespace

}  // namespace pilot::tester
