// src/tester/update.h: a scenario file rewritten with the outputs the lessons printed, for a
// teacher who has checked them by eye (--update). Every other byte of the file stays.
#ifndef PILOT_TESTER_UPDATE_H
#define PILOT_TESTER_UPDATE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tester/scenario.h"

namespace pilot::tester {

struct output_update {
  size_t scenario = 0;  // index into the file's scenarios
  std::string output;   // the whole output the run printed
  int status = 0;       // the status it ended with
};

// The "|" lines that hold `output`, without their line ends; an empty output is one line
// without a line feed.
std::vector<std::string> scenario_output_lines(std::string_view output);

// The text of the file with each scenario's "|" lines holding `output` (a scenario that
// expected nothing gets them after its last line) and its status line saying `status` (one is
// added after the output when the status is not 0). New lines end as the file's first line
// does.
std::string rewrite_outputs(std::string_view text, const scenario_file& file,
                            const std::vector<output_update>& updates);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_UPDATE_H
