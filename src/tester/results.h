// src/tester/results.h: the results of a class as CSV, ready for a spreadsheet
// (pilot-test --results).
//
// One row a record. The columns: learner, date, finished (yes, or no when the learner stopped
// before the lesson ended), score, out of, passed (when the records give a mastery score), then
// each question (class_results.h) with the answers given to it, a retry one a line, and beside
// a question that a match tested, its mark: right or wrong for each answer. An answer no A: of
// the replay read goes under "answers not placed", and what a teacher should know of a record
// (marked again, edited by hand, its lesson missing) under "note": both columns are there only
// when a record needs them. The text follows RFC 4180 (CRLF row ends, a field with a comma, a
// quote, a CR or a LF quoted, quotes doubled). A cell shows every byte safely: a backslash as
// \\, a control byte and a byte that is no part of valid UTF-8 as \xNN (the escapes of a
// scenario file); a cell that would begin with =, +, -, @, a tab or a CR gets a ' in front, so
// that no spreadsheet takes it for a formula; a cell longer than a spreadsheet holds is cut,
// and says so.
#ifndef PILOT_TESTER_RESULTS_H
#define PILOT_TESTER_RESULTS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "base/output.h"
#include "tester/class_results.h"

namespace pilot::tester {

// The most characters (UTF-16 code units, as spreadsheets count them) a cell holds.
constexpr size_t MAX_CELL_CHARS = 32767;

// The CSV text of one lesson's results, with its header row.
std::string results_csv(const lesson_results& results);

// A text as a cell shows it, before the CSV quoting.
std::string cell_text(std::string_view text);

// pilot-test --results: the CSV of the records read and marked (read_class) on `out`. Records
// of more than one lesson make no table: they are refused, naming the files of each. Returns
// the exit status, the reading's or 2.
int show_results(const class_results& results, output& out, output& err);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_RESULTS_H
