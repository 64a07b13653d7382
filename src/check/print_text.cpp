// src/check/print_text.cpp: findings as a compiler prints its diagnostics.
#include <string>

#include "check/print.h"
#include "sys/utf8.h"
#include "sys/visible_text.h"

namespace pilot::check {

namespace {

const char* const BOLD = "\033[1m";
const char* const RESET = "\033[m";
const char* const CARET_COLOR = "\033[1;32m";

const char* color_of(severity level) {
  switch (level) {
    case severity::error: return "\033[1;31m";
    case severity::warning: return "\033[1;35m";
    case severity::note: return "\033[1;36m";
  }
  // Reached only by a value outside the enum; the text then stays uncolored.
  return "";
}

// Columns of the gutter that shows line numbers, as "    3 | ".
constexpr int GUTTER_WIDTH = 5;

void locus(std::string& out, const std::string& file, line_no line, int column, severity level,
           bool color) {
  if (color) out += BOLD;
  // The file name may hold control bytes, which would otherwise act on the terminal; the color
  // codes are added around it, not passed through this call.
  append_visible(out, file);
  out += ":" + std::to_string(line) + ":" + std::to_string(column) + ":";
  if (color) out += RESET;
  out += ' ';
  if (color) out += color_of(level);
  out += severity_name(level);
  out += ':';
  if (color) out += RESET;
  out += ' ';
}

// The line, a control byte written out as \xNN, and the caret under the place.
void source_lines(std::string& out, const finding& f, bool color) {
  std::string number = std::to_string(f.line);
  int width = static_cast<int>(number.size()) + 1 > GUTTER_WIDTH
                  ? static_cast<int>(number.size()) + 1
                  : GUTTER_WIDTH;
  out += std::string(static_cast<size_t>(width) - number.size(), ' ') + number + " | ";
  append_visible(out, f.source);
  out += '\n';
  out += std::string(static_cast<size_t>(width), ' ') + " | ";
  // Both columns count from the same line start, so their difference is an index into f.source: a
  // piece that begins at column 256 with its place at 258 gives 2.
  size_t from = static_cast<size_t>(f.column - f.source_column);
  // end_column is the first column behind the place; when it is not beyond column, the place is
  // taken as one byte.
  size_t to = static_cast<size_t>(f.end_column > f.column ? f.end_column - f.source_column
                                                          : f.column - f.source_column + 1);
  // A place at or behind the end of the line gets a lone caret there, and no index below leaves
  // the text.
  if (from > f.source.size()) from = f.source.size();
  if (to > f.source.size()) to = f.source.size();
  // A character takes a column (base/utf8.h), a byte written out as \xNN four, a tab is a tab.
  auto columns = [&](size_t i) {
    return static_cast<size_t>(shown_width(static_cast<unsigned char>(f.source[i])));
  };
  for (size_t i = 0; i < from; i += utf8_char_bytes(f.source, i)) {
    if (f.source[i] == '\t') {
      // A tab is copied, not replaced by blanks, so that the terminal moves the caret as far as it
      // moved the line above.
      out += '\t';
    } else {
      out.append(columns(i), ' ');
    }
  }
  if (color) out += CARET_COLOR;
  out += '^';
  if (from < f.source.size()) {
    // The caret covers only the first column of its character, so a control byte shown as `\x01`
    // is marked `^~~~`.
    out.append(columns(from) - 1, '~');
    for (size_t i = from + utf8_char_bytes(f.source, from); i < to;
         i += utf8_char_bytes(f.source, i)) {
      out.append(columns(i), '~');
    }
  }
  if (color) out += RESET;
  out += '\n';
}

}  // namespace

void print_text(const std::vector<finding>& findings, bool color, std::string& out) {
  for (const finding& f : findings) print_text(f, color, out);
}

void print_text(const finding& f, bool color, std::string& out) {
  {
    locus(out, f.file, f.line, f.char_column, f.level, color);
    out += f.message;
    out += " [";
    if (color) out += color_of(f.level);
    out += rule_of(f.rule).name;
    if (color) out += RESET;
    out += "]\n";
    source_lines(out, f, color);
    for (const finding_note& note : f.notes) {
      // A note carries no file of its own and takes the finding's, and its level is note even
      // under an error.
      locus(out, f.file, note.line, note.char_column, severity::note, color);
      out += note.message;
      out += '\n';
    }
  }
}

void print_fixed(const fixed_lesson& lesson, const applied_fix& a, const std::string& file,
                 bool color, bool byte_columns, std::string& out) {
  if (color) out += BOLD;
  append_visible(out, file);
  // The caller chooses how columns count, since an editor may want bytes where a reader wants
  // characters.
  out += ":" + std::to_string(a.line) + ":" +
         std::to_string(byte_columns ? a.column : a.char_column) + ":";
  if (color) out += RESET;
  out += " fixed: " + lesson.change_of(a) + " [";
  out += rule_of(a.rule).name;
  out += "]\n";
}

std::string summary_text(const finding_counts& counts) {
  std::string out;
  // A count of 0 adds nothing, and the comma depends on what is already written: 3 errors, 0
  // warnings and 1 note give `3 errors, 1 note`.
  auto add = [&](int n, const char* one, const char* many) {
    if (n == 0) return;
    if (!out.empty()) out += ", ";
    out += std::to_string(n) + " " + (n == 1 ? one : many);
  };
  add(counts.errors, "error", "errors");
  add(counts.warnings, "warning", "warnings");
  add(counts.notes, "note", "notes");
  return out;
}

}  // namespace pilot::check
