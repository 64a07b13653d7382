// src/tester/results.h: the results of a class, from the records of the learners' runs
// (pilot-test --results): one CSV row a record, ready for a spreadsheet.
//
// The columns: learner, date, score, out of, then one "line N" column for each A: line that
// took an answer in some record, in the order of the lines; the answers an A: took again
// (retries) share its cell, one a line. An answer the replay did not read (its lesson is
// missing, or changed and ended sooner) goes under "answers not placed", a column there only
// when a record needs it. The text follows RFC 4180 (CRLF row ends, a field with a comma, a
// quote, a CR or a LF quoted, quotes doubled). A cell shows every byte safely: a backslash as
// \\, a control byte and a byte that is no part of valid UTF-8 as \xNN (the escapes of a
// scenario file), and a cell that would begin with =, +, -, @, a tab or a CR gets a ' in front,
// so that no spreadsheet takes it for a formula.
#ifndef PILOT_TESTER_RESULTS_H
#define PILOT_TESTER_RESULTS_H

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/output.h"
#include "tester/scenario.h"

namespace pilot::tester {

// A record's row.
struct result_row {
  std::string learner;
  std::string date;
  std::optional<record_score> score;
  std::map<line_no, std::vector<std::string>> answers_by_line;  // by the A: line that read them
  std::vector<std::string> unplaced;                            // read by no A: of the replay
};

// The CSV text of the rows, with its header row.
std::string results_csv(const std::vector<result_row>& rows);

// A text as a cell shows it, before the CSV quoting.
std::string cell_text(std::string_view text);

// pilot-test --results RECORD...: every record replayed on its lesson to place its answers, the
// CSV on `out`. A record that cannot be read is reported on `err` and has no row; one whose
// lesson is missing or that does not replay as recorded is reported on `err` and keeps its
// row from what it says. Returns the exit status: 0, 1 when a record did not replay, 2 when
// one could not be read.
int show_results(const std::vector<std::string>& files, output& out, output& err);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_RESULTS_H
