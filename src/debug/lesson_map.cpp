// src/debug/lesson_map.cpp: a lesson's lines read once for a debugger.
#include "debug/lesson_map.h"

#include "base/line_splitter.h"
#include "base/statement.h"

namespace pilot::debug {

namespace {

// Reads a lesson once into tables from which a debugger's questions are answered. read takes
// pilot's lines one by one, keeps where each stands and whether a run can stop on it, and notes
// the label lines and the U: lines. It adds to the tables without clearing them, so it is meant to
// be called once, before the queries. Lines count from 1 and line n is kept at n - 1, so the
// queries that index by line check the range first.
bool stops(const statement& st) {
  switch (st.kind) {
    case statement_kind::instruction:
    case statement_kind::continuation: return true;
    case statement_kind::unknown: return *st.start != '\0';  // an error is reported there
    default: return false;
  }
}

}  // namespace

bool lesson_map::read(byte_source& source) {
  line_splitter splitter(source);
  source_line line;
  while (splitter.next(line)) {
    statement st = read_statement(line.text);
    lines_.push_back({line.physical, line.column, stops(st)});
    while (first_of_physical_.size() < static_cast<size_t>(line.physical))
      first_of_physical_.push_back(line.number);
    if (st.kind == statement_kind::label) labels_.emplace_back(std::string(line.text), line.number);
    if (st.kind == statement_kind::instruction && st.letter == 'U')
      uses_.emplace(line.number, jump_label_name(st.parts.text));
  }
  return splitter.read_error() == 0;
}

editor_place lesson_map::place(line_no line) const {
  if (line < 1 || line > lines()) return {};
  const line_entry& e = lines_[static_cast<size_t>(line - 1)];
  return {e.physical, e.column};
}

bool lesson_map::stops_on(line_no line) const {
  if (line < 1) return false;
  // The test against lines() comes first, so a line past the end is not looked up in the table.
  return line > lines() || lines_[static_cast<size_t>(line - 1)].stops;
}

line_no lesson_map::stop_line_at(line_no physical) const {
  if (physical < 1 || physical > physical_lines()) return 0;
  for (line_no line = first_of_physical_[static_cast<size_t>(physical - 1)]; line <= lines();
       line++)
    if (lines_[static_cast<size_t>(line - 1)].stops) return line;
  return 0;
}

std::vector<line_no> lesson_map::stop_lines_of_label(std::string_view name) const {
  std::vector<line_no> found;
  // Labels are kept with their star, so "L" is looked up as "*L".
  std::string starred =
      name.empty() || name[0] != '*' ? "*" + std::string(name) : std::string(name);
  for (const auto& [label, line] : labels_) {
    if (label != starred) continue;
    line_no stop = line + 1;
    while (stop <= lines() && !lines_[static_cast<size_t>(stop - 1)].stops) stop++;
    // Two label lines of the same name with no stop between them lead to the same line, which is
    // listed once. Looking at the last entry is enough, because labels_ is in line order and the
    // stops found cannot go backwards.
    if (stop <= lines() && (found.empty() || found.back() != stop)) found.push_back(stop);
  }
  return found;
}

// The result points into the map's own string, so it must not outlive the map.
std::string_view lesson_map::routine_used_on(line_no line) const {
  auto found = uses_.find(line);
  return found == uses_.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace pilot::debug
