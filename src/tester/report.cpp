// src/tester/report.cpp: the results page: its parts for each lesson, its style and the few
// lines of script that sort the class.
#include "tester/report.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "sys/safe_write.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/exit_status.h"
#include "tester/record.h"
#include "tester/report_charts.h"
#include "tester/results.h"

namespace pilot::tester {

namespace {

// The mark of a page this code made, which --report may replace.
constexpr std::string_view GENERATOR = "<meta name=\"generator\" content=\"pilot-test --report\">";
// A page larger than this is no report to replace (none comes near it).
constexpr size_t MAX_REPLACED_REPORT_BYTES = size_t{256} << 20;

// Class names here must match those in the markup below, and the arrows in the table heads follow
// the aria-sort attribute that SORT_SCRIPT sets. The string is raw so that "\2191" reaches the
// browser as a CSS escape. On paper the arrows are dropped and the scrolling boxes opened, so that
// wide tables are not cut off.
constexpr std::string_view STYLE = R"(
:root { color: #1a1a1a; background: #fff; font: 16px/1.45 system-ui, sans-serif; }
body { margin: 0; }
main { max-width: 60rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.6rem; margin: 0.5rem 0; }
h2 { font-size: 1.35rem; margin: 2rem 0 0.5rem; border-bottom: 2px solid #1f5f99; }
h3 { font-size: 1.1rem; margin: 1.5rem 0 0.5rem; }
h4 { font-size: 1rem; margin: 0 0 0.25rem; }
code { font-size: 0.9em; overflow-wrap: anywhere; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; margin: 0.5rem 0; }
th, td { border-bottom: 1px solid #bbb; padding: 0.3rem 0.6rem 0.3rem 0; text-align: left;
  vertical-align: top; }
td.number, th.number { text-align: right; }
td.number, .whole { white-space: nowrap; }
th button { font: inherit; font-weight: bold; color: inherit; background: none; border: 0;
  padding: 0; cursor: pointer; text-align: inherit; }
th button:focus-visible { outline: 2px solid #1f5f99; outline-offset: 2px; }
th[aria-sort=ascending] button::after { content: " \2191"; }
th[aria-sort=descending] button::after { content: " \2193"; }
.file { display: block; font-size: 0.85em; color: #555; overflow-wrap: break-word; }
.answer { white-space: pre-wrap; overflow-wrap: anywhere; }
.chart { display: block; width: 100%; max-width: 30rem; height: auto; margin: 0.5rem 0; }
ol.questions { padding-left: 0; list-style: none; }
ol.questions > li { margin: 1rem 0 1.25rem; }
ol.questions p.meta { margin: 0; color: #444; }
figure { margin: 0.5rem 0; }
figcaption { color: #444; }
.note { color: #7a2500; }
.visually-hidden { position: absolute; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
@media (max-width: 30rem) {
  th, td { padding-right: 0.4rem; }
}
@media print {
  :root { font-size: 11pt; }
  main { max-width: none; padding: 0; }
  .scroll { overflow: visible; }
  th button::after { content: none !important; }
  ol.questions > li, figure, tr { break-inside: avoid; }
}
)";

// The first click on a head sorts its column upwards, the next one downwards, and a click on
// another head starts upwards again. A cell's key is its data-sort, or its text when it has none.
// Keys compare as numbers only if each one is a number or empty, so 9 comes before 10; a single
// word makes the whole column compare as text. Appending the rows moves the ones already in the
// table, so none is doubled.
constexpr std::string_view SORT_SCRIPT = R"(
for (const table of document.querySelectorAll('table.sortable')) {
  const heads = [...table.tHead.rows[0].cells];
  heads.forEach((head, column) => {
    const button = head.querySelector('button');
    if (!button) return;
    button.addEventListener('click', () => {
      const ascending = head.getAttribute('aria-sort') !== 'ascending';
      for (const other of heads) other.removeAttribute('aria-sort');
      head.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      const key = (row) => row.cells[column].dataset.sort ?? row.cells[column].textContent;
      const rows = [...table.tBodies[0].rows];
      const numbers = rows.every((row) => key(row) === '' || !Number.isNaN(Number(key(row))));
      const compare = (a, b) => (numbers ? Number(a) - Number(b) : a.localeCompare(b));
      rows.sort((a, b) => {
        const [x, y] = [key(a), key(b)];
        if ((x === '') !== (y === '')) return x === '' ? 1 : -1;  // the empty last, either way
        return (ascending ? 1 : -1) * compare(x, y);
      });
      table.tBodies[0].append(...rows);
    });
  });
}
)";

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "2026-12-25T17:40:12Z" as "2026-12-25 17:40", the day and the time each kept on one line;
// another form as it is.
std::string shown_date(const std::string& date) {
  // The length is tested first, so that the two characters looked at and both parts cut out below
  // exist. Seconds and the "Z" are not shown.
  bool iso = date.size() >= 16 && date[10] == 'T' && date[13] == ':';
  if (!iso) return html_text(date);
  return "<span class=\"whole\">" + html_text(date.substr(0, 10)) +
         "</span> <span class=\"whole\">" + html_text(date.substr(11, 5)) + "</span>";
}

// Rounds down: 2 of 3 gives "66%", and 100% appears only when all were right. With a whole of 0
// the text is empty, which also avoids a division by zero.
std::string percent(size_t part, size_t whole) {
  return whole == 0 ? "" : std::to_string(part * 100 / whole) + "%";
}

// What a question's learners gave and got: by the last answer a match tested.
struct question_tally {
  size_t answered = 0;                  // learners who gave an answer
  size_t marked = 0;                    // of them, those whose answer a match tested
  size_t right = 0;                     // whose last tested answer was right
  std::map<std::string, size_t> given;  // each answer, by how many learners gave it
  std::map<std::string, std::set<answer_grade>> grades;
};

// `question` is an index into the lesson's questions and also the key of each learner's answers. A
// learner with no answer to it is passed over and counts in none of the numbers.
question_tally tally(const lesson_results& lesson, size_t question) {
  question_tally t;
  for (const learner_result& row : lesson.learners) {
    auto answers = row.answers.find(question);
    if (answers == row.answers.end() || answers->second.empty()) continue;
    t.answered++;
    std::optional<answer_grade> last;
    // A set, so that a learner who repeats an answer counts once for it: "red", "red", "blue" adds
    // 1 to red and 1 to blue. The counts of the answers can therefore add up to more than
    // `answered`.
    std::set<std::string> gave;
    for (const graded_answer& a : answers->second) {
      // Later tested answers replace earlier ones, and untested ones change nothing: wrong and
      // then right counts as right, and so does right followed by an answer no match tested.
      if (a.grade != answer_grade::none) last = a.grade;
      gave.insert(a.text);
      t.grades[a.text].insert(a.grade);
    }
    for (const std::string& text : gave) t.given[text]++;
    if (last) {
      t.marked++;
      if (*last == answer_grade::right) t.right++;
    }
  }
  return t;
}

// The same text can be marked both ways, for example when two learners gave it and it was right
// for only one; both marks are then named. A text that was never tested gets no words.
const char* grade_words(const std::set<answer_grade>& grades) {
  bool right = grades.count(answer_grade::right) > 0;
  bool wrong = grades.count(answer_grade::wrong) > 0;
  return right && wrong ? "right or wrong" : right ? "right" : wrong ? "wrong" : "";
}

// The label goes into the markup as it is, so it must already be HTML. A head made without this
// button stays unsortable, because the script skips heads that have none.
std::string sort_button(const std::string& label, const char* cell_class = nullptr) {
  std::string th = "<th scope=\"col\"";
  if (cell_class != nullptr) th += std::string(" class=\"") + cell_class + "\"";
  return th + "><button type=\"button\">" + label + "</button></th>";
}

// The script finds a cell by the position of its head, so head and rows must have the same columns
// in the same order. That is why the two optional columns are decided for the whole table and not
// for each row.
std::string class_table(const lesson_results& lesson, bool any_mastery, bool any_note) {
  std::string html =
      "<div class=\"scroll\" role=\"region\" aria-label=\"The class\" tabindex=\"0\">"
      "<table class=\"sortable\"><caption class=\"visually-hidden\">The learners of the class; "
      "the buttons in the head sort it</caption><thead><tr>" +
      sort_button("Learner") + sort_button("Date (UTC)") + sort_button("Finished") +
      sort_button("Score", "number");
  if (any_mastery) html += sort_button("Passed");
  if (any_note) html += "<th scope=\"col\">Note</th>";
  html += "</tr></thead><tbody>";
  for (const learner_result& row : lesson.learners) {
    std::string name = row.learner.empty() ? "(no name)" : html_text(row.learner);
    // The key is the bare name: the file name shown under it does not affect the order, and a
    // learner without a name has an empty key, which the script puts last, instead of sorting
    // under "(".
    html += "<tr><td data-sort=\"" + html_text(row.learner) + "\">" + name +
            "<span class=\"file\">" + html_text(row.file) + "</span></td>";
    html += "<td data-sort=\"" + html_text(row.date) + "\">" + shown_date(row.date) + "</td>";
    html += std::string("<td>") + (row.finished ? "yes" : "no") + "</td>";
    // The maximum is left out of the key: "4 of 5" as a key would be no number, and the column
    // would then sort as text.
    html +=
        "<td class=\"number\" data-sort=\"" + score_text(row.score) + "\">" + score_text(row.score);
    if (row.score && row.score->out_of) html += " of " + std::to_string(*row.score->out_of);
    html += "</td>";
    if (any_mastery) {
      // The cell stays empty unless both the score and the passing score are known. Once they are,
      // an unfinished run says "no" even with enough points.
      bool known = row.mastery && row.score;
      html += std::string("<td>") +
              (!known                                              ? ""
               : row.finished && row.score->points >= *row.mastery ? "yes"
                                                                   : "no") +
              "</td>";
    }
    if (any_note) html += "<td class=\"note\">" + html_text(row.note) + "</td>";
    html += "</tr>";
  }
  return html + "</tbody></table></div>";
}

// "3 learners, 2 finished; scores from 2 to 8, the median 6, out of 8; 1 passed (6 or more)."
std::string summary(const lesson_results& lesson, const std::optional<int64_t>& out_of,
                    const std::optional<int64_t>& mastery) {
  size_t finished = 0;
  size_t passed = 0;
  std::vector<int64_t> scores;
  for (const learner_result& row : lesson.learners) {
    if (row.finished) finished++;
    if (row.score) scores.push_back(row.score->points);
    // Each learner is held to the passing score of their own record, by the same test as the
    // "Passed" column, so the count agrees with the table.
    if (row.score && row.mastery && row.finished && row.score->points >= *row.mastery) passed++;
  }
  std::string text = plural(lesson.learners.size(), "learner", "learners") + ", " +
                     std::to_string(finished) + " finished";
  // Without a score there is no first, last or middle one to take, so the whole clause is left
  // out.
  if (!scores.empty()) {
    std::sort(scores.begin(), scores.end());
    // An even number of scores has two in the middle, and their mean is cut to a whole number: 2,
    // 5, 6, 8 gives (5 + 6) / 2 = 5. The list must be sorted by now.
    int64_t median = scores.size() % 2 == 1
                         ? scores[scores.size() / 2]
                         : (scores[scores.size() / 2 - 1] + scores[scores.size() / 2]) / 2;
    text += "; scores from " + std::to_string(scores.front()) + " to " +
            std::to_string(scores.back()) + ", the median " + std::to_string(median);
    if (out_of) text += ", out of " + std::to_string(*out_of);
  }
  if (mastery)
    text += "; " + std::to_string(passed) + " passed (" + std::to_string(*mastery) + " or more)";
  return text + ".";
}

// Works in two passes, because the chart stands above the list but needs the tallies of all the
// questions. `id` must be unique on the page, since the chart's own id is built from it.
std::string questions_part(const lesson_results& lesson, const std::string& id) {
  std::string html = "<h3>Questions</h3>";
  if (lesson.questions.empty()) return html + "<p>No answer was read.</p>";
  std::vector<charted_question> charted;
  std::vector<question_tally> tallies;
  for (size_t i = 0; i < lesson.questions.size(); i++) {
    // One tally is kept for each question, marked or not, so that tallies[i] belongs to
    // questions[i] in the second pass.
    tallies.push_back(tally(lesson, i));
    if (lesson.questions[i].graded) {
      // `marked` is the whole here, not `answered`: a learner whose answers no match tested does
      // not lower the share.
      charted.push_back({lesson.questions[i].text, tallies.back().right, tallies.back().marked});
    }
  }
  if (charted.empty()) {
    html += "<p>No question is marked: no <code>M:</code> tests its answers.</p>";
  } else {
    html += "<figure>" + questions_chart(charted, id + "-questions") +
            "<figcaption>The share of the learners whose last answer to each marked question "
            "was right.</figcaption></figure>";
  }
  html += "<ol class=\"questions\">";
  for (size_t i = 0; i < lesson.questions.size(); i++) {
    const question& q = lesson.questions[i];
    const question_tally& t = tallies[i];
    html += "<li><h4>" + html_text(q.text) + "</h4><p class=\"meta\">Question " +
            std::to_string(i + 1) + ": ";
    // A question_line of 0 means that there is no line to name for the question, so only the line
    // of the answer is given.
    html += q.question_line != 0
                ? "asked at line " + std::to_string(q.question_line) + ", answered at line "
                : std::string("answered at line ");
    html += std::to_string(q.answer_line);
    if (!q.routine_calls.empty()) {
      html +=
          ", reached from the <code>U:</code> at line " + std::to_string(q.routine_calls.front());
    }
    html += ". " + plural(t.answered, "learner answered", "learners answered");
    if (q.graded) {
      // With 3 right of 4 marked this reads "3 of 4 right (75%)". The number marked can be smaller
      // than the number of learners who answered, given just before it.
      html += "; " + std::to_string(t.right) + " of " + std::to_string(t.marked) + " right (" +
              percent(t.right, t.marked) + ").";
    } else {
      html += "; not marked (no <code>M:</code> tests the answers).";
    }
    html += "</p>";
    std::vector<std::pair<std::string, size_t>> given(t.given.begin(), t.given.end());
    // The answers come out of the map in the order of their text, and a stable sort keeps that
    // order among equal counts: blue 1, green 2, red 1 becomes green, blue, red. The same results
    // thus give the same list each time.
    std::stable_sort(given.begin(), given.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    html +=
        "<div class=\"scroll\" role=\"region\" tabindex=\"0\" aria-label=\"Answers to question " +
        std::to_string(i + 1) +
        "\"><table><thead><tr><th scope=\"col\">Answer</th>"
        "<th scope=\"col\" class=\"number\">Learners</th>";
    if (q.graded) html += "<th scope=\"col\">Marked</th>";
    html += "</tr></thead><tbody>";
    for (size_t k = 0; k < given.size() && k < MAX_ANSWERS_LISTED; k++) {
      const auto& [text, count] = given[k];
      // An empty answer is a real one and is counted, but its cell would look blank, so it gets a
      // word.
      html += "<tr><td class=\"answer\">" + (text.empty() ? "(empty)" : html_text(text)) +
              "</td><td class=\"number\">" + std::to_string(count) + "</td>";
      // The lookup cannot fail, because tally enters each text in `grades` as well as in `given`.
      // The condition must match the one for the "Marked" head above.
      if (q.graded) html += std::string("<td>") + grade_words(t.grades.at(text)) + "</td>";
      html += "</tr>";
    }
    html += "</tbody></table></div>";
    // With 53 different answers, 50 are listed and this says "And 3 other answers". What it says
    // of their counts holds because the list is sorted by count.
    if (given.size() > MAX_ANSWERS_LISTED) {
      html += "<p>And " +
              plural(given.size() - MAX_ANSWERS_LISTED, "other answer", "other answers") +
              ", each given as often as the last above or less.</p>";
    }
    html += "</li>";
  }
  return html + "</ol>";
}

// The number in the id keeps the ids of several lessons apart: the first has "lesson-1", with
// "lesson-1-scores" and "lesson-1-questions" for its charts.
std::string lesson_part(const lesson_results& lesson, size_t index) {
  std::string id = "lesson-" + std::to_string(index + 1);
  std::optional<int64_t> out_of;
  std::optional<int64_t> mastery;
  bool any_note = false;
  std::vector<charted_score> scores;
  for (const learner_result& row : lesson.learners) {
    // The first record that gives a maximum sets it for the summary and the chart, and the passing
    // score is found the same way. The rows of the table still show their own.
    if (row.score && row.score->out_of && !out_of) out_of = row.score->out_of;
    if (row.mastery && !mastery) mastery = row.mastery;
    if (row.score) scores.push_back({row.score->points, row.finished});
    any_note = any_note || !row.note.empty();
  }
  std::string html = "<section aria-labelledby=\"" + id + "\"><h2 id=\"" + id + "\">" +
                     html_text(lesson.name) + "</h2>";
  html += "<p>The lesson <code>" + html_text(lesson.path) + "</code>";
  if (!lesson.digest.empty()) html += ", digest <code>" + lesson.digest + "</code>";
  // The summary is plain text and is escaped here, once; markup added inside it would show up as
  // text.
  html += ". " + html_text(summary(lesson, out_of, mastery)) + "</p>";
  // The "Passed" and "Note" columns appear only if at least one learner has something for them.
  html += "<h3>The class</h3>" + class_table(lesson, mastery.has_value(), any_note);
  html += "<h3>Scores</h3>";
  if (scores.empty()) {
    html += "<p>The records give no score.</p>";
  } else {
    html += "<figure>" + scores_chart(scores, out_of, mastery, id + "-scores") +
            "<figcaption>How many learners had each score.</figcaption></figure>";
  }
  html += questions_part(lesson, id);
  if (!lesson.mark_changes.empty()) {
    html += "<h3>Marks that changed</h3><p>Marked again on the lesson as it is now:</p><ul>";
    for (const std::string& change : lesson.mark_changes)
      html += "<li>" + html_text(change) + "</li>";
    html += "</ul>";
  }
  return html + "</section>";
}

}  // namespace

std::string report_page(const class_results& results, std::time_t made) {
  // Exactly one lesson gives the page its name; otherwise the lessons are counted, and with none
  // the title is "Results of 0 lessons".
  std::string title = results.lessons.size() == 1
                          ? "Results: " + results.lessons[0].name
                          : "Results of " + plural(results.lessons.size(), "lesson", "lessons");
  size_t records = 0;
  for (const lesson_results& lesson : results.lessons) records += lesson.learners.size();
  // The generator mark comes before the title and the style, whose lengths can vary, so that it
  // stays within the first bytes, where is_report_page looks for it. Moved further down, it could
  // be missed, and --report would refuse to replace its own page.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
      std::string(GENERATOR) + "\n<title>" + html_text(title) + "</title>\n<style>" +
      std::string(STYLE) + "</style>\n</head>\n<body>\n<main>\n<h1>" + html_text(title) +
      "</h1>\n<p>From " + plural(records, "record", "records") + " of learners' runs";
  html += ", made by pilot-test " + html_text(PILOT_VERSION) + " on " +
          html_text(record_minute(made)) + " UTC";
  html += ".</p>\n";
  if (results.lessons.empty()) html += "<p>No record could be read.</p>\n";
  for (size_t i = 0; i < results.lessons.size(); i++)
    html += lesson_part(results.lessons[i], i) + "\n";
  // The script stands after the lessons because it runs as soon as it is read and must find the
  // tables already there. Its text must not contain a closing script tag, which would end it
  // early.
  html += "</main>\n<script>" + std::string(SORT_SCRIPT) + "</script>\n</body>\n</html>\n";
  return html;
}

// Only the first 4096 bytes are searched, so a file that merely quotes the mark further down does
// not count as a report. Shorter or empty input is fine and gives false when the mark is not in
// it.
bool is_report_page(std::string_view bytes) {
  return bytes.substr(0, 4096).find(GENERATOR) != std::string_view::npos;
}

// A path where nothing exists gets a new file. Anything else is read first and replaced only if it
// proves to be a report; in all other cases it is left as it was.
int write_report(const class_results& results, const std::string& path, std::time_t now,
                 output& err) {
  std::string page = report_page(results, now);
  std::string shown = visible(path);
  // Says why on `err` and gives back the exit status, so that each failure below can be a single
  // return.
  auto refuse = [&](const std::string& why) {
    report(err, "pilot-test", "cannot write the report '" + shown + "': " + why);
    return TEST_USAGE_ERROR;
  };
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts as something that
  // exists and is not taken for a free name. If lstat fails for another reason, the write is tried
  // and its outcome reported.
  if (lstat(path.c_str(), &st) != 0) {
    write_outcome written = write_new_file(path, page);
    return written.ok() ? TEST_PASSED : refuse(describe_write(written));
  }
  std::string current;
  int error = 0;
  switch (read_whole_file(path, MAX_REPLACED_REPORT_BYTES, current, error)) {
    case whole_file_read::done: break;
    case whole_file_read::failed: return refuse(std::strerror(error));
    // A directory, a pipe or a file that is too large leaves nothing to check; the emptied text
    // fails the test below, so it is refused like any other file that is no report.
    default: current.clear();
  }
  if (!is_report_page(current)) {
    return refuse("it exists, and is no report of pilot-test's: name another file");
  }
  write_outcome written = replace_file_contents(path, current, page);
  return written.ok() ? TEST_PASSED : refuse(describe_write(written));
}

}  // namespace pilot::tester
