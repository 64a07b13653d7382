// tools/pilot-check/main.cpp: the pilot-check command: reads lessons without running them and
// prints what would go wrong (src/check/command.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "base/output.h"
#include "check/command.h"
#include "sys/fd_output.h"

// Gathers the process's arguments, descriptors, terminal state and environment for one
// run_pilot_check call, whose result becomes the exit status.
int main(int argc, char** argv) {
  try {
    // With argc 0, skipping the program's name would start the range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    pilot::check::check_process process;
    process.input_fd = STDIN_FILENO;
    process.output_is_terminal = isatty(STDOUT_FILENO) != 0;
    process.no_color = std::getenv("NO_COLOR");
    return pilot::check::run_pilot_check(args, process, out, err);
  } catch (const std::bad_alloc&) {
    // out and err are destroyed on leaving the try block, so stdio carries this message.
    std::fputs("pilot-check: out of memory\n", stderr);
    return pilot::check::CHECK_TROUBLE;
  }
}
