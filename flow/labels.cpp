// flow/labels.cpp: the label table, and repositioning the program file.
//
// Every label and every open routine call remembers where the line after it begins, so a
// jump goes straight there. That gives the same lines and line numbers as rewinding and
// counting lines from the top, as long as the file is unchanged; once it has changed, lines
// are counted again from the top (or read on) exactly so.
#include "flow/labels.h"

#include <deque>
#include <string_view>
#include <unordered_map>

#include "core/output.h"
#include "core/program_file.h"
#include "core/report.h"
#include "core/state.h"

namespace {

// In order of registration. A deque never moves its entries, so the index may point at
// them and view their names.
std::deque<label_entry> label_table;
std::unordered_map<std::string_view, const label_entry*> label_index;
const label_entry* label_cursor = nullptr;  // the entry add_label stopped on last
line_no last_label_line = 0;

void add_label(const char* text) {
  auto known = label_index.find(std::string_view(text));
  if (known != label_index.end()) {
    label_cursor = known->second;
    report_error(ERR_DUPLICATE_LABEL, 0, text);
    return;
  }
  label_table.push_back(label_entry{text, current_mark()});
  label_cursor = &label_table.back();
  label_index.emplace(label_cursor->name, label_cursor);
}

void search_label(const char* name) {
  if (trace) {
    out_text("\tget_to_label(");
    out_text(name);
    out_text(")\n");
  }
  char line[MAX_LINE_CHARS + 1];
  while (read_program_line(line)) {
    if (trace) {
      out_number(line_number);
      out_text(" >> ");
      out_text(line);
      out_char('\n');
    }
    if (line[0] != '*') continue;  // an indented label line is passed by
    note_label(line, line_number);
    if (label_cursor != nullptr && label_cursor->name == name) return;
  }
  fatal_error(ERR_LABEL_NOT_FOUND, name);
}

}  // namespace

void note_label(const char* text, line_no line) {
  if (line <= last_label_line) return;
  add_label(text);
  last_label_line = line;
}

const label_entry* find_label(const char* name) {
  auto known = label_index.find(std::string_view(name));
  return known == label_index.end() ? nullptr : known->second;
}

void get_to_label(const char* name) {
  const label_entry* known = find_label(name);
  if (known != nullptr) {
    get_to_line(known->place);
  } else {
    search_label(name);
  }
}

void get_to_line(line_mark place) {
  if (seek_to_mark(place)) return;
  // The file has changed since it was opened: count lines as they now are.
  if (place.line < line_number) rewind_program();
  char line[MAX_LINE_CHARS + 1];
  while (line_number < place.line) {
    if (!read_program_line(line)) fatal_error(ERR_EOF_IN_SEARCH, nullptr);
  }
}

void dump_labels() {
  for (const label_entry& entry : label_table) {
    out_padded(entry.name.c_str(), LABEL_DUMP_CHARS);
    out_text(" at line ");
    out_number(entry.place.line);
    out_char('\n');
  }
}

void clear_labels() {
  label_index.clear();
  label_table.clear();
  label_cursor = nullptr;
  last_label_line = 0;
}
