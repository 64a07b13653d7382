// The results' CSV: RFC 4180 quoting, any byte of an answer shown safely, no formula left to
// run, and the columns of every A: line that took an answer.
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
  result_row ann;
  ann.learner = "Ann \"the first\", of 3b";
  ann.date = "2026-12-25T17:40:12Z";
  ann.score = record_score{4, 5};
  ann.answers_by_line[3] = {"Ann"};
  ann.answers_by_line[8] = {"Lyon", "Paris"};  // a retry shares the cell
  result_row bo;
  bo.learner = "=HYPERLINK(\"http://x\")";
  bo.score = record_score{-2, std::nullopt};
  bo.answers_by_line[3] = {"+1"};
  bo.answers_by_line[12] = {"-", "@SUM(A1)"};
  bo.unplaced = {"\t", "tail"};
  EXPECT_EQ(
      "learner,date,score,out of,line 3,line 8,line 12,answers not placed\r\n"
      "\"Ann \"\"the first\"\", of 3b\",2026-12-25T17:40:12Z,4,5,Ann,\"Lyon\nParis\",,\r\n"
      "\"'=HYPERLINK(\"\"http://x\"\")\",,-2,,'+1,,\"'-\n@SUM(A1)\",\"\\x09\ntail\"\r\n",
      results_csv({ann, bo}));
  // Without an answer left unplaced, no column for them; without rows, the header alone.
  EXPECT_EQ(
      "learner,date,score,out of,line 3,line 8\r\n,2026-12-25T17:40:12Z,4,5,Ann,\"Lyon\n"
      "Paris\"\r\n",
      results_csv({[&] {
        result_row r = ann;
        r.learner.clear();
        return r;
      }()}));
  EXPECT_EQ("learner,date,score,out of\r\n", results_csv({}));
}

}  // namespace

}  // namespace pilot::tester
