// src/run/command.h: the pilot command, apart from its process: the command line in, the
// lesson run with the learner's answers, the exit status out.
//
//   pilot FILE       runs FILE
//   pilot -d FILE    runs it with the trace (any first argument of two turns it on)
//   pilot --help     prints the usage and each form; pilot --version prints the version
//
// --help and --version are options only as the one argument: any other command line is read
// as it always was, so a lesson named --help runs as pilot ./--help, or as pilot -d --help.
#ifndef PILOT_RUN_COMMAND_H
#define PILOT_RUN_COMMAND_H

#include <vector>

#include "base/output.h"
#include "io/answer_source.h"

namespace pilot {

// Runs pilot with `argv` (its name first, which may be null, as the process got them): the
// lesson reads `answers` and prints on `out`; what went wrong with standard output or the
// lesson file goes to `err`. Returns the exit status.
int run_pilot(const std::vector<const char*>& argv, answer_source& answers, output& out,
              output& err);

}  // namespace pilot

#endif  // PILOT_RUN_COMMAND_H
