// Runs a command to its end with given standard input, in a directory, and keeps what it
// printed and its exit status.
#pragma once

#include <string>
#include <vector>

namespace pilot::check_test {

struct tool_run {
  std::string out, err;
  int status = -1;      // the exit status, or -1
  std::string problem;  // why the command could not be run to its end; empty when it was
};

tool_run run_tool(const std::string& binary, const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& input);

// Starts pilot on a lesson with no answers and tells whether it still prints after
// `bytes` bytes of output: a lesson that never ends.
bool runs_for_ever(const std::string& pilot, const std::string& directory,
                   const std::string& lesson, size_t bytes, std::string& problem);

}  // namespace pilot::check_test
