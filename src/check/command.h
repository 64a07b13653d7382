// src/check/command.h: the pilot-check command, apart from its process: the arguments in,
// the findings printed, the exit status out.
#ifndef PILOT_CHECK_COMMAND_H
#define PILOT_CHECK_COMMAND_H

#include <string>
#include <vector>

#include "base/output.h"

namespace pilot::check {

// Exit statuses of pilot-check.
constexpr int CHECK_CLEAN = 0;     // no lesson has errors (nor warnings, under --werror)
constexpr int CHECK_FINDINGS = 1;  // one has
constexpr int CHECK_TROUBLE = 2;   // a usage error, or a file that cannot be read as a lesson

// What the command takes from its process, so that a test can give it all.
struct check_process {
  int input_fd = 0;                 // read for the file "-"
  bool output_is_terminal = false;  // color by default
  const char* no_color = nullptr;   // the value of NO_COLOR, or null when it is not set
};

// Runs pilot-check with `args` (the arguments after the command's name): the findings and
// --help, --version and --list-rules go to `out`, messages about the command line and the
// files to `err`.
int run_pilot_check(const std::vector<std::string>& args, const check_process& process, output& out,
                    output& err);

}  // namespace pilot::check

#endif  // PILOT_CHECK_COMMAND_H
