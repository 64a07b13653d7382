// src/tester/results.cpp: the CSV of a lesson's results.
#include "tester/results.h"

#include "sys/json_text.h"
#include "sys/utf8.h"
#include "sys/visible_text.h"
#include "tester/exit_status.h"

namespace pilot::tester {

namespace {

constexpr const char* ROW_END = "\r\n";
constexpr char CELL_LINE_BREAK = '\n';  // between the answers of one question in its cell
constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";
constexpr std::string_view CUT_MARK = " [cut: the whole cell is ";
constexpr size_t CUT_MARK_ROOM = 64;  // the mark, its count of characters and a ' in front

// The next piece of `text` at `i` as a cell shows it; `i` moves past it.
std::string_view shown_piece(std::string_view text, size_t& i, char (&escape)[5]) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == '\\') {
    i++;
    return "\\\\";
  }
  if (c >= 0x20 && c < 0x7F) return text.substr(i++, 1);
  if (size_t length = c >= 0x80 ? utf8_sequence_length(text, i) : 0; length > 0) {
    i += length;
    return text.substr(i - length, length);
  }
  i++;
  std::string hex;
  append_hex_byte(hex, c);
  for (size_t k = 0; k < 4; k++) escape[k] = hex[k];
  escape[4] = '\0';
  return std::string_view(escape, 4);
}

// How many characters (UTF-16 code units) a shown piece is: one a byte of an escape, one for a
// character of UTF-8, two for one beyond U+FFFF.
size_t code_units(std::string_view piece) {
  unsigned char first = static_cast<unsigned char>(piece[0]);
  if (first < 0x80) return piece.size();
  return first >= 0xF0 ? 2 : 1;
}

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

// A cell of texts from a record: each shown safely, one a line, cut where a spreadsheet would
// cut it, kept from being a formula.
std::string text_cell(const std::vector<std::string>& texts) {
  std::string cell;
  size_t units = 0;
  size_t whole = 0;
  bool cut = false;
  auto add = [&](std::string_view piece) {
    size_t n = code_units(piece);
    whole += n;
    if (cut || units + n > MAX_CELL_CHARS - CUT_MARK_ROOM) {
      cut = true;
      return;
    }
    cell += piece;
    units += n;
  };
  char escape[5];
  for (size_t t = 0; t < texts.size(); t++) {
    if (t > 0) add(std::string_view(&CELL_LINE_BREAK, 1));
    for (size_t i = 0; i < texts[t].size();) add(shown_piece(texts[t], i, escape));
  }
  if (cut) cell += std::string(CUT_MARK) + std::to_string(whole) + " characters]";
  if (!cell.empty() && FORMULA_STARTS.find(cell[0]) != std::string_view::npos) cell = "'" + cell;
  return csv_field(cell);
}

// Joins the fields as they are: the caller must have quoted them already.
void add_row(std::string& csv, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); i++) {
    if (i > 0) csv += ',';
    csv += fields[i];
  }
  csv += ROW_END;
}

const char* grade_word(answer_grade grade) {
  switch (grade) {
    case answer_grade::right: return "right";
    case answer_grade::wrong: return "wrong";
    case answer_grade::none: break;
  }
  return "";
}

}  // namespace

std::string cell_text(std::string_view text) {
  std::string out;
  char escape[5];
  for (size_t i = 0; i < text.size();) out += shown_piece(text, i, escape);
  return out;
}

std::string results_csv(const lesson_results& results) {
  bool any_mastery = false;
  bool any_unplaced = false;
  bool any_note = false;
  for (const learner_result& row : results.learners) {
    any_mastery = any_mastery || row.mastery.has_value();
    any_unplaced = any_unplaced || !row.unplaced.empty();
    any_note = any_note || !row.note.empty();
  }
  std::vector<std::string> header = {"learner", "date", "finished", "score", "out of"};
  if (any_mastery) header.push_back("passed");
  for (const question& q : results.questions) {
    header.push_back(text_cell({q.text}));
    if (q.graded) header.push_back(text_cell({q.text + " (mark)"}));
  }
  if (any_unplaced) header.push_back("answers not placed");
  if (any_note) header.push_back("note");
  std::string csv;
  add_row(csv, header);
  for (const learner_result& row : results.learners) {
    std::vector<std::string> fields = {
        text_cell({row.learner}), text_cell({row.date}), row.finished ? "yes" : "no",
        score_text(row.score),
        row.score && row.score->out_of ? std::to_string(*row.score->out_of) : ""};
    if (any_mastery) {
      bool known = row.mastery && row.score;
      fields.push_back(!known                                              ? ""
                       : row.finished && row.score->points >= *row.mastery ? "yes"
                                                                           : "no");
    }
    for (size_t i = 0; i < results.questions.size(); i++) {
      auto given = row.answers.find(i);
      std::vector<std::string> texts;
      std::vector<std::string> marks;
      if (given != row.answers.end()) {
        for (const graded_answer& a : given->second) {
          texts.push_back(a.text);
          marks.push_back(grade_word(a.grade));
        }
      }
      fields.push_back(text_cell(texts));
      if (results.questions[i].graded) fields.push_back(text_cell(marks));
    }
    if (any_unplaced) fields.push_back(text_cell(row.unplaced));
    if (any_note) fields.push_back(text_cell({row.note}));
    add_row(csv, fields);
  }
  return csv;
}

int show_results(const class_results& results, output& out, output& err) {
  if (results.lessons.size() > 1) {
    std::string lessons;
    for (const lesson_results& lesson : results.lessons) {
      std::vector<std::string> files;
      for (const learner_result& row : lesson.learners) files.push_back(row.file);
      lessons += "\n  '" + visible(lesson.path) + "': " + name_files(files);
    }
    err.text("pilot-test: the records are of " + std::to_string(results.lessons.size()) +
             " lessons, and a table has the questions of one:" + lessons +
             "\npilot-test: give the records of one lesson at a time, or --lesson FILE to mark "
             "them all on one; --report shows each lesson apart\n");
    return TEST_USAGE_ERROR;
  }
  out.text(results.lessons.empty() ? results_csv(lesson_results())
                                   : results_csv(results.lessons[0]));
  return results.status;
}

}  // namespace pilot::tester
