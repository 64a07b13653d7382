// src/tester/report.h: the results of a class as one page (pilot-test --report, and the
// playground's results page through the browser module): self-contained HTML that fetches
// nothing, opens from a file, reads on a phone and prints on paper.
//
// For each lesson the records were made on: its name and digest; the class (learner, date,
// finished, score, passed, notes), sortable; a chart of the scores; each question with its
// text, the share of learners who got it right and a chart of those shares, and the answers
// given with how many gave each, the most common first; the marks that changed.
#ifndef PILOT_TESTER_REPORT_H
#define PILOT_TESTER_REPORT_H

#include <ctime>
#include <string>
#include <string_view>

#include "base/output.h"
#include "tester/class_results.h"

namespace pilot::tester {

// The answers of a question listed, at most; the rest are counted.
constexpr size_t MAX_ANSWERS_LISTED = 50;

// The page of `results`, made at `made` (seconds since 1970; the page says it in UTC).
std::string report_page(const class_results& results, std::time_t made);

// True when `bytes` are a page report_page made: the only file --report replaces.
bool is_report_page(std::string_view bytes);

// pilot-test --report FILE: the page of the records read and marked (read_class) written to
// `path`; a file that exists is replaced only when it is such a page. Returns 0, or 2 when it
// could not be written (said on `err`).
int write_report(const class_results& results, const std::string& path, std::time_t now,
                 output& err);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_REPORT_H
