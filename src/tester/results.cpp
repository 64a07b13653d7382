// src/tester/results.cpp: records replayed to place their answers, and the CSV of them.
#include "tester/results.h"

#include <set>

#include "base/json_text.h"
#include "base/tool_text.h"
#include "base/visible_text.h"
#include "tester/escapes.h"
#include "tester/exit_status.h"
#include "tester/lesson_file.h"
#include "tester/scenario_files.h"
#include "tester/scenario_run.h"
#include "tester/verdict.h"

namespace pilot::tester {

namespace {

constexpr const char* ROW_END = "\r\n";
constexpr char CELL_LINE_BREAK = '\n';  // between the answers of one A: in its cell
constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// A field of the CSV: quoted when it holds a comma, a quote, a CR or a LF, quotes doubled.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A cell of texts from a record: each shown safely, one a line, kept from being a formula.
std::string text_cell(const std::vector<std::string>& texts) {
  std::string cell;
  for (size_t i = 0; i < texts.size(); i++) {
    if (i > 0) cell += CELL_LINE_BREAK;
    cell += cell_text(texts[i]);
  }
  if (!cell.empty() && FORMULA_STARTS.find(cell[0]) != std::string_view::npos) cell = "'" + cell;
  return csv_field(cell);
}

void add_row(std::string& csv, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); i++) {
    if (i > 0) csv += ',';
    csv += fields[i];
  }
  csv += ROW_END;
}

// Replays the record `s` of `f` and fills in where its answers went; "" or why its row only
// says what the record says.
std::string replay(const scenario_file& f, const scenario& s, result_row& row) {
  std::string path = lesson_path(f, s);
  lesson_file lesson = load_lesson(path, path);
  run_outcome outcome;
  std::string problem = lesson.problem;
  if (problem.empty() && !run_scenario(s, path, DEFAULT_MAX_LINES, nullptr, outcome)) {
    problem = "cannot open the lesson '" + visible(path) + "': " + outcome.read_error;
  }
  std::vector<bool> placed(s.answers.size(), false);
  if (problem.empty()) {
    for (const answer_mark& mark : outcome.marks) {
      if (mark.answer >= s.answers.size()) continue;
      row.answers_by_line[mark.line].push_back(s.answers[mark.answer]);
      placed[mark.answer] = true;
    }
    if (!judge_run(s, lesson, outcome, DEFAULT_MAX_LINES, "").passed) {
      problem = "it does not replay on its lesson as it was recorded (pilot-test " +
                visible(f.path) + " shows how); its answers are placed by the lesson as " +
                "it is now";
    }
  }
  for (size_t i = 0; i < s.answers.size(); i++) {
    if (!placed[i]) row.unplaced.push_back(s.answers[i]);
  }
  if (!problem.empty() && !lesson.problem.empty()) {
    problem += "; its answers are under 'answers not placed'";
  }
  return problem;
}

}  // namespace

std::string cell_text(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (size_t length = c >= 0x80 ? utf8_length(text, i) : 0; length > 0) {
      out += text.substr(i, length);
      i += length - 1;
    } else {
      out += "\\x";
      out += HEX_DIGITS[c >> 4];
      out += HEX_DIGITS[c & 0xF];
    }
  }
  return out;
}

std::string results_csv(const std::vector<result_row>& rows) {
  std::set<line_no> lines;
  bool any_unplaced = false;
  for (const result_row& row : rows) {
    for (const auto& [line, answers] : row.answers_by_line) lines.insert(line);
    any_unplaced = any_unplaced || !row.unplaced.empty();
  }
  std::vector<std::string> header = {"learner", "date", "score", "out of"};
  for (line_no line : lines) header.push_back("line " + std::to_string(line));
  if (any_unplaced) header.push_back("answers not placed");
  std::string csv;
  add_row(csv, header);
  for (const result_row& row : rows) {
    std::vector<std::string> fields = {text_cell({row.learner}), text_cell({row.date})};
    fields.push_back(row.score ? std::to_string(row.score->points) : "");
    fields.push_back(row.score && row.score->out_of ? std::to_string(*row.score->out_of) : "");
    for (line_no line : lines) {
      auto answers = row.answers_by_line.find(line);
      fields.push_back(answers == row.answers_by_line.end() ? "" : text_cell(answers->second));
    }
    if (any_unplaced) fields.push_back(text_cell(row.unplaced));
    add_row(csv, fields);
  }
  return csv;
}

int show_results(const std::vector<std::string>& files, output& out, output& err) {
  std::vector<result_row> rows;
  int status = TEST_PASSED;
  for (const std::string& path : files) {
    loaded_file f;
    if (!load_scenario_file(path, f, err)) {
      status = TEST_USAGE_ERROR;
      continue;
    }
    for (const scenario& s : f.file.scenarios) {
      result_row row;
      row.learner = s.learner;
      row.date = s.date;
      row.score = s.score;
      std::string problem = replay(f.file, s, row);
      if (!problem.empty()) {
        report(err, "pilot-test",
               path + ":" + std::to_string(s.line) + ": " + s.name + ": " + problem);
        if (status == TEST_PASSED) status = TEST_FAILED;
      }
      rows.push_back(std::move(row));
    }
  }
  out.text(results_csv(rows));
  return status;
}

}  // namespace pilot::tester
