// src/tester/report_charts.h: the charts of the results page, as inline SVG made here: the
// scores of the class, and each question's share of learners who got it right. Each chart
// names itself and says what it shows in words (its title and description), for a screen
// reader and for a page printed without colour.
#ifndef PILOT_TESTER_REPORT_CHARTS_H
#define PILOT_TESTER_REPORT_CHARTS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::tester {

// Text for HTML and SVG: shown as a cell shows it (cell_text, results.h), then with & < > " '
// written as entities (html_escape, sys/html_text.h, for a text already shown so).
std::string html_text(std::string_view raw);

// A learner's score, for the chart of scores.
struct charted_score {
  int64_t points = 0;
  bool finished = true;
};

// The chart of scores: how many learners had each score (in ranges when there are many), those
// who stopped before the end apart; a line at the mastery score. `id` makes its ids unique.
std::string scores_chart(const std::vector<charted_score>& scores, std::optional<int64_t> out_of,
                         std::optional<int64_t> mastery, const std::string& id);

// A question's share right, for the chart of questions.
struct charted_question {
  std::string text;  // raw: the chart shows it safely, shortened
  size_t right = 0;
  size_t marked = 0;  // learners whose answer a match tested
};

std::string questions_chart(const std::vector<charted_question>& questions, const std::string& id);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_REPORT_CHARTS_H
