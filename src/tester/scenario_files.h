// src/tester/scenario_files.h: scenario files read from their paths for pilot-test, their
// faults reported, and the lessons they name found.
#ifndef PILOT_TESTER_SCENARIO_FILES_H
#define PILOT_TESTER_SCENARIO_FILES_H

#include <cstddef>
#include <string>

#include "base/output.h"
#include "tester/scenario.h"

namespace pilot::tester {

// A scenario file larger than this is refused: it is no scenario file a teacher wrote.
constexpr size_t MAX_SCENARIO_FILE_BYTES = size_t{64} << 20;

// A scenario file as read, with its text, which --update rewrites.
struct loaded_file {
  scenario_file file;
  std::string text;
};

// Reads and parses the scenario file at `path` into `into`. False when it cannot be read or
// has faults, each reported on `err` ("FILE:LINE: message", or "pilot-test: cannot read
// 'FILE': why"), bytes quoted from the file shown escaped.
bool load_scenario_file(const std::string& path, loaded_file& into, output& err);

// The path of the scenario's lesson: the scenario file's folder joined with the name it gives.
std::string lesson_path(const scenario_file& file, const scenario& s);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SCENARIO_FILES_H
