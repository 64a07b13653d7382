// src/check/guide.cpp: parts of the guide found by its headings and tables.
#include "check/guide.h"

#include <cstddef>
#include <vector>

#include "base/ascii_case.h"
#include "base/trim.h"

namespace pilot::check {

// `extern` is needed on both: a const at namespace scope is otherwise private to its own source
// file, and the definitions would not be found when linking.
extern const char* const GUIDE_PIECES[];  // made from the guide at build time
extern const size_t GUIDE_PIECE_COUNT;

namespace {

// Cuts the guide into views of its static text, which stay valid after the vector is gone.
std::vector<std::string_view> guide_lines() {
  std::vector<std::string_view> lines;
  std::string_view text = guide_text();
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    // Steps over the newline too, if there is one: of "a\nb" the first turn removes 2 characters
    // and the second the last 1. A newline at the very end makes no empty last line.
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  return lines;
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The cells of a table row "| a | b |"; none for a line that is no row.
std::vector<std::string_view> row_cells(std::string_view line) {
  std::vector<std::string_view> cells;
  if (!starts_with(line, "|") || line.size() < 2 || line.back() != '|') return cells;
  // Without the outer bars, "| a | b |" is " a | b ", which the loop cuts at the bar into "a" and
  // "b".
  line = line.substr(1, line.size() - 2);
  for (;;) {
    size_t bar = line.find('|');
    cells.push_back(trim_blanks(line.substr(0, bar)));
    if (bar == std::string_view::npos) return cells;
    line.remove_prefix(bar + 1);
  }
}

// The rows of the first table below the heading `heading`, its header row first.
std::vector<std::vector<std::string_view>> table_under(std::string_view heading) {
  std::vector<std::vector<std::string_view>> rows;
  bool under = false;
  for (std::string_view line : guide_lines()) {
    if (!under) {
      under = line == heading;
      continue;
    }
    // The next heading of any level ends the section, so a table further down is never taken for
    // this one.
    if (starts_with(line, "#")) break;
    std::vector<std::string_view> cells = row_cells(line);
    if (cells.empty()) {
      // Lines that are no rows are skipped before the table and end it afterwards.
      if (!rows.empty()) break;
      continue;
    }
    // Leaves out the line of dashes below the header. Every row kept has at least two cells, so
    // callers may read cells 0 and 1 unchecked.
    if (cells.size() >= 2 && !starts_with(cells[0], "---")) rows.push_back(std::move(cells));
  }
  return rows;
}

std::string lower_first(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = ascii_lower(out[0]);
  return out;
}

}  // namespace

// Joined on the first call and kept until the program ends, which is what lets the views handed
// out here stay valid.
std::string_view guide_text() {
  static const std::string whole = [] {
    std::string text;
    for (size_t i = 0; i < GUIDE_PIECE_COUNT; i++) text += GUIDE_PIECES[i];
    return text;
  }();
  return whole;
}

rule_guide explain_rule(rule_id id) {
  rule_guide found;
  if (id == rule_id::count) return found;
  std::string heading = std::string("#### ") + rule_of(id).name;
  // Moves forward only: the heading starts the prose, a lesson's opening fence starts the example,
  // and its closing fence ends the search. Another kind of fence leads to `done`, so the example
  // stays empty.
  enum { before, prose, example, done } at = before;
  for (std::string_view line : guide_lines()) {
    if (at == before) {
      if (line == heading) at = prose;
      continue;
    }
    if (starts_with(line, "#")) break;
    if (at == prose) {
      if (starts_with(line, "```")) {
        at = line == "```pilot" || line == "```lesson" ? example : done;
        continue;
      }
      // Blank lines are dropped until the first text, then kept, as they part the paragraphs.
      if (!found.explanation.empty() || !line.empty()) found.explanation.append(line).append("\n");
    } else if (at == example) {
      if (starts_with(line, "```")) break;
      found.example.append(line).append("\n");
    } else {
      break;
    }
  }
  for (std::string* part : {&found.explanation, &found.example}) {
    while (!part->empty() && part->back() == '\n') part->pop_back();
  }
  return found;
}

std::string instruction_summary(char letter) {
  // Builds the start of the table's first cell: 'J' gives "`J:" and '*' gives "`*". For ':' the
  // longer "`:text" is looked for.
  std::string start = "`";
  start += letter;
  if (letter != '*' && letter != ':') start += ':';
  if (start == "`:") start = "`:text";
  for (const auto& cells : table_under("## The instructions")) {
    if (starts_with(cells[0], start)) return std::string(cells[0]) + ": " + std::string(cells[1]);
  }
  return {};
}

std::string conditioner_summary(char conditioner) {
  if (conditioner != 'Y' && conditioner != 'N' && conditioner != '(') return {};
  std::vector<std::vector<std::string_view>> rows = table_under("## Conditioners");
  if (rows.empty()) return {};
  std::string start = std::string("`") + conditioner + "`";
  // Row 0 is the header; its second cell begins the sentence that each row's second cell
  // completes, hence the lower-case first letter.
  for (size_t i = 1; i < rows.size(); i++) {
    if (starts_with(rows[i][0], start)) {
      return std::string(rows[i][0]) + ": " + lower_first(rows[0][1]) + " " +
             std::string(rows[i][1]);
    }
  }
  return {};
}

}  // namespace pilot::check
