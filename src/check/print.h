// src/check/print.h: findings as text, in the form compilers use, and as JSON.
#ifndef PILOT_CHECK_PRINT_H
#define PILOT_CHECK_PRINT_H

#include <string>
#include <vector>

#include "check/finding.h"
#include "check/fixes.h"

namespace pilot::check {

// "FILE:LINE:COLUMN: error: MESSAGE [rule]", the line with a caret under the place, and the
// notes, each "FILE:LINE:COLUMN: note: MESSAGE". With `color`, ANSI colors as a terminal
// shows them.
void print_text(const std::vector<finding>& findings, bool color, std::string& out);
void print_text(const finding& f, bool color, std::string& out);

// What --fix changed, one line each: "FILE:LINE:COLUMN: fixed: CHANGE [rule]", the column in
// characters or, with `byte_columns`, in bytes.
void print_fixed(const fixed_lesson& lesson, const applied_fix& a, const std::string& file,
                 bool color, bool byte_columns, std::string& out);

// "1 error, 2 warnings": the counts that are not 0; empty when all are.
std::string summary_text(const finding_counts& counts);

// Findings as JSON objects, one per line, with their fields file, line, column, end_column,
// severity, rule, message, fix (null, or line, column, end_column and text) and notes (line,
// column and message each). print_json_open and print_json_close put an array around them;
// `first` is true until a finding has been printed.
void print_json_open(std::string& out);
void print_json(const std::vector<finding>& findings, bool& first, std::string& out);
void print_json(const finding& f, bool& first, std::string& out);
void print_json_close(bool first, std::string& out);

}  // namespace pilot::check

#endif  // PILOT_CHECK_PRINT_H
