// src/run/text_run.h: a whole run from texts in memory, for tests and tools.
#ifndef PILOT_RUN_TEXT_RUN_H
#define PILOT_RUN_TEXT_RUN_H

#include <cstdint>
#include <string>
#include <string_view>

namespace pilot {

struct text_run_result {
  std::string output;  // everything the run printed
  int status = 0;      // its exit status
};

// Runs `program` with `answers` as what the learner types (closed after them), as the pilot
// command would run the same bytes from a file; with `trace`, as `pilot -d`. A line_budget
// not 0 ends the run as at the end of the program after that many lines.
text_run_result run_text(std::string_view program, std::string_view answers, bool trace = false,
                         int64_t line_budget = 0);

}  // namespace pilot

#endif  // PILOT_RUN_TEXT_RUN_H
