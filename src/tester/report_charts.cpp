// src/tester/report_charts.cpp: two bar charts in SVG, drawn in a box of fixed units that the
// page scales to its width.
#include "tester/report_charts.h"

#include <algorithm>
#include <map>

#include "sys/html_text.h"
#include "sys/json_text.h"
#include "sys/utf8.h"
#include "tester/results.h"

namespace pilot::tester {

namespace {

// Builds each chart as one string of SVG: small helpers return single elements, and the two chart
// functions append them in paint order between open_svg and the closing tag. The scores chart
// first sorts the scores into bins and counts them, then writes the same counts twice, as words in
// the description and as bars. The questions chart needs no counting and gives each question a row
// of fixed height. Texts from records are made fit for markup by the chart functions before a
// helper gets them, since the helpers paste what they are given.
constexpr int WIDTH = 480;  // of the box, in its units
constexpr int PLOT_LEFT = 10;
constexpr int PLOT_WIDTH = WIDTH - 2 * PLOT_LEFT;
constexpr int SCORES_TOP = 34;    // room for the counts above the bars and the legend
constexpr int SCORES_BARS = 150;  // the height of the tallest bar
constexpr int SCORES_HEIGHT = SCORES_TOP + SCORES_BARS + 34;
constexpr int MAX_BINS = 20;            // bars of the scores chart; more scores share a bar
constexpr int QUESTION_ROW = 46;        // of the questions chart
constexpr size_t MAX_LABEL_CHARS = 60;  // of a question's label; its whole text is its title
constexpr const char* INK = "#1a1a1a";
constexpr const char* BAR = "#1f5f99";
constexpr const char* TRACK = "#d9d9d9";

std::string number(int64_t n) { return std::to_string(n); }

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The first `chars` characters of a text as shown, with "..." when it is longer.
std::string shortened(const std::string& shown, size_t chars) {
  // Steps over whole UTF-8 sequences, so the cut never splits a character. A byte that starts no
  // sequence counts as one character, which also keeps the loop moving.
  size_t i = 0;
  size_t count = 0;
  while (i < shown.size() && count < chars) {
    size_t length = utf8_sequence_length(shown, i);
    i += length == 0 ? 1 : length;
    count++;
  }
  return i >= shown.size() ? shown : shown.substr(0, i) + "...";
}

// The text must already be escaped. In SVG y is the baseline of the letters, not their top.
std::string text_at(int x, int y, const std::string& anchor, const std::string& text,
                    int size = 15) {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"" + number(size) + "\" fill=\"" + INK + "\">" + text + "</text>";
}

// The extra attributes go straight after the fill, so they must begin with a blank of their own.
std::string rect(int x, int y, int w, int h, const std::string& fill,
                 const std::string& extra = "") {
  return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
         "\" height=\"" + number(h) + "\" fill=\"" + fill + "\"" + extra + "/>";
}

std::string dashed_line(int x1, int y1, int x2, int y2) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
         "\" y2=\"" + number(y2) + "\" stroke=\"" + INK + "\" stroke-dasharray=\"4 3\"/>";
}

// Title and description must already be escaped. The aria-labelledby attribute ties both to the
// image through ids built from `id`, so two charts on one page need different ones.
std::string open_svg(int height, const std::string& id, const std::string& title,
                     const std::string& description) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + number(WIDTH) + " " + number(height) +
         "\" role=\"img\" aria-labelledby=\"" + id + "-title " + id +
         "-desc\">"
         "<title id=\"" +
         id + "-title\">" + title + "</title><desc id=\"" + id + "-desc\">" + description +
         "</desc>";
}

}  // namespace

std::string html_text(std::string_view raw) { return html_escape(cell_text(raw)); }

std::string scores_chart(const std::vector<charted_score>& scores, std::optional<int64_t> out_of,
                         std::optional<int64_t> mastery, const std::string& id) {
  // Starting at 0 keeps zero on the axis when all scores are above it, and out_of widens the axis
  // to the best possible score even if nobody reached it.
  int64_t low = 0;
  int64_t high = out_of.value_or(0);
  for (const charted_score& s : scores) {
    low = std::min(low, s.points);
    high = std::max(high, s.points);
  }
  // Both ends count, hence the 1. Scores from 0 to 46 give a span of 47, a step of (47 + 19) / 20
  // = 3 and (47 + 2) / 3 = 16 bins. Both divisions round up, so no score falls past the last bin.
  int64_t span = high - low + 1;
  int64_t step = (span + MAX_BINS - 1) / MAX_BINS;
  int bins = static_cast<int>((span + step - 1) / step);
  std::vector<size_t> finished(static_cast<size_t>(bins));
  std::vector<size_t> stopped(static_cast<size_t>(bins));
  for (const charted_score& s : scores) {
    size_t bin = static_cast<size_t>((s.points - low) / step);
    (s.finished ? finished : stopped)[bin]++;
  }
  // Starts at 1, not 0, because the bar heights are divided by it and there may be no scores.
  size_t tallest = 1;
  for (int b = 0; b < bins; b++) tallest = std::max(tallest, finished[b] + stopped[b]);
  auto bin_name = [&](int b) {
    int64_t from = low + b * step;
    // The last range stops at the highest score: with 0 to 46 in steps of 3 it reads 45 to 46, not
    // 45 to 47.
    int64_t to = std::min(high, from + step - 1);
    return step == 1 ? number(from) : number(from) + " to " + number(to);
  };

  std::string description = plural(scores.size(), "learner with a score", "learners with a score");
  std::string parts;
  for (int b = 0; b < bins; b++) {
    if (finished[b] + stopped[b] == 0) continue;
    // The first part follows a colon and later ones a semicolon; with no scores there are no parts
    // and the sentence is just the count.
    parts += (parts.empty() ? ": " : "; ") + std::string(step == 1 ? "score " : "scores ") +
             bin_name(b) + ", " + plural(finished[b] + stopped[b], "learner", "learners");
    if (stopped[b] > 0)
      parts += " (" + number(static_cast<int64_t>(stopped[b])) + " stopped before the end)";
  }
  description += parts + ".";
  if (mastery) description += " A score of " + number(*mastery) + " or more passes.";

  std::string svg = open_svg(SCORES_HEIGHT, id, "Scores", html_text(description));
  // The hatching for learners who stopped early. Its id is built from `id` too, since the bars
  // refer to it by url(#...).
  svg += "<defs><pattern id=\"" + id +
         "-stopped\" width=\"6\" height=\"6\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">" +
         rect(0, 0, 6, 6, "#ffffff") + "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"" + BAR +
         "\" stroke-width=\"3\"/></pattern></defs>";
  // The legend.
  svg += rect(PLOT_LEFT, 4, 12, 12, BAR) + text_at(PLOT_LEFT + 18, 15, "start", "finished");
  svg += rect(PLOT_LEFT + 100, 4, 12, 12, "url(#" + id + "-stopped)",
              " stroke=\"" + std::string(BAR) + "\"") +
         text_at(PLOT_LEFT + 118, 15, "start", "stopped before the end");
  // Whole units only: 16 bins give slots of 460 / 16 = 28 and bars of 21, set 3 units into their
  // slot. The 12 units left over stay empty at the right.
  int slot = PLOT_WIDTH / bins;
  int bar = std::max(2, slot * 3 / 4);
  int base = SCORES_TOP + SCORES_BARS;
  for (int b = 0; b < bins; b++) {
    int x = PLOT_LEFT + b * slot + (slot - bar) / 2;
    size_t all = finished[b] + stopped[b];
    // Multiplied before dividing, or whole-number division would flatten the bars to 0. With 3
    // finished, 1 stopped and a tallest bar of 4, the heights are 112 and 150.
    int done_height = static_cast<int>(finished[b] * SCORES_BARS / tallest);
    int all_height = static_cast<int>(all * SCORES_BARS / tallest);
    svg += "<g><title>" + html_text((step == 1 ? "Score " : "Scores ") + bin_name(b)) + ": " +
           plural(all, "learner", "learners") + "</title>";
    if (finished[b] > 0) svg += rect(x, base - done_height, bar, done_height, BAR);
    if (stopped[b] > 0) {
      // The stopped part sits on top of the finished one and takes the difference of the two
      // heights, so rounding leaves no gap between them.
      svg += rect(x, base - all_height, bar, all_height - done_height, "url(#" + id + "-stopped)",
                  " stroke=\"" + std::string(BAR) + "\"");
    }
    if (all > 0)
      svg +=
          text_at(x + bar / 2, base - all_height - 4, "middle", number(static_cast<int64_t>(all)));
    // Ranges have longer numbers, so with more than 10 of them only every second bar is labelled,
    // by the first score of its range.
    if (step == 1 || bins <= 10 || b % 2 == 0) {
      svg += text_at(x + bar / 2, base + 16, "middle", html_text(number(low + b * step)), 14);
    }
    svg += "</g>";
  }
  svg += "<line x1=\"" + number(PLOT_LEFT) + "\" y1=\"" + number(base) + "\" x2=\"" +
         number(PLOT_LEFT + PLOT_WIDTH) + "\" y2=\"" + number(base) + "\" stroke=\"" + INK + "\"/>";
  // A mastery score off the axis gets neither line nor legend entry; only the description names
  // it. The line stands at the left edge of its slot, so with a step of 1 the passing scores are
  // to its right.
  if (mastery && *mastery >= low && *mastery <= high) {
    int x = PLOT_LEFT + static_cast<int>((*mastery - low) / step) * slot;
    svg += dashed_line(x, SCORES_TOP - 8, x, base);
    // In the legend: what the line means.
    svg += dashed_line(PLOT_LEFT + 305, 10, PLOT_LEFT + 325, 10) +
           text_at(PLOT_LEFT + 331, 15, "start", "passes at " + number(*mastery));
  }
  svg += text_at(WIDTH / 2, SCORES_HEIGHT - 2, "middle",
                 step == 1 ? "score" : "score, in ranges of " + number(step), 14);
  return svg + "</svg>";
}

std::string questions_chart(const std::vector<charted_question>& questions, const std::string& id) {
  std::string description;
  for (size_t i = 0; i < questions.size(); i++) {
    // The raw text is joined here and escaped once, when the whole description goes through
    // html_text.
    const charted_question& q = questions[i];
    description += (i == 0 ? "" : "; ") + q.text + ": " + number(static_cast<int64_t>(q.right)) +
                   " of " + number(static_cast<int64_t>(q.marked)) + " right";
  }
  int height = static_cast<int>(questions.size()) * QUESTION_ROW + 4;
  std::string svg = open_svg(height, id, "The share of learners who got each question right",
                             html_text(description + "."));
  for (size_t i = 0; i < questions.size(); i++) {
    const charted_question& q = questions[i];
    int y = static_cast<int>(i) * QUESTION_ROW;
    // A question nobody was marked on shows 0% and an empty track instead of dividing by zero.
    // Shares round down: 2 of 3 gives 66% and 306 of the 460 units. `right` must not exceed
    // `marked`, or the bar would run past its track.
    int percent = q.marked == 0 ? 0 : static_cast<int>(q.right * 100 / q.marked);
    int filled = q.marked == 0 ? 0 : static_cast<int>(q.right * PLOT_WIDTH / q.marked);
    // Shortened before html_escape, not after, so that the cut cannot fall inside an entity such
    // as &amp;.
    std::string label = shortened(cell_text(q.text), MAX_LABEL_CHARS);
    svg += "<g><title>" + html_text(q.text) + ": " + number(static_cast<int64_t>(q.right)) +
           " of " + number(static_cast<int64_t>(q.marked)) + " right</title>";
    svg += text_at(PLOT_LEFT, y + 16, "start", html_escape(label));
    svg += text_at(PLOT_LEFT + PLOT_WIDTH, y + 16, "end", number(percent) + "%");
    svg += rect(PLOT_LEFT, y + 22, PLOT_WIDTH, 14, TRACK);
    if (filled > 0) svg += rect(PLOT_LEFT, y + 22, filled, 14, BAR);
    svg += "</g>";
  }
  return svg + "</svg>";
}

}  // namespace pilot::tester
