// src/tester/command.h: the pilot-test command, apart from its process: the arguments in,
// the results printed, the exit status out.
#ifndef PILOT_TESTER_COMMAND_H
#define PILOT_TESTER_COMMAND_H

#include <ctime>
#include <string>
#include <vector>

#include "base/output.h"
#include "tester/exit_status.h"

namespace pilot::tester {

// What the command takes from its process, so that a test can give it all.
struct test_process {
  int input_fd = 0;     // the answers typed for --record
  std::time_t now = 0;  // the time of the run, for a record's date
};

// Runs pilot-test with `args` (the arguments after the command's name). The results go to
// `out`, messages about the command line and the files to `err`; with --coverage=json `out`
// holds only the JSON document and the results go to `err`; with --record `out` is the
// terminal the lesson is played at, with --results it holds the CSV alone.
int run_pilot_test(const std::vector<std::string>& args, const test_process& process, output& out,
                   output& err);

// The same with standard input and the clock.
int run_pilot_test(const std::vector<std::string>& args, output& out, output& err);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_COMMAND_H
