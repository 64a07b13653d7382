// tests/tester/spawn.h: runs a program with bytes on its standard input through a pipe and
// collects its standard output and exit status, for the lesson tester's black-box tests.
#ifndef PILOT_TESTS_TESTER_SPAWN_H
#define PILOT_TESTS_TESTER_SPAWN_H

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct spawn_result {
  std::string out;
  std::string err;
  int status = -1;      // the exit status; -1 when the program did not exit by itself
  std::string problem;  // why it could not be run or was killed; "" when it exited
};

// Runs `argv` (argv[0] is the program's path) in `folder` ("" for this one), writes `input`
// to its standard input and closes it, and waits for it to end, killing it after `timeout`.
spawn_result run_program_with_input(const std::vector<std::string>& argv, std::string_view input,
                                    const std::string& folder, std::chrono::seconds timeout);

#endif  // PILOT_TESTS_TESTER_SPAWN_H
