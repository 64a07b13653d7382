// tools/pilot-test/main.cpp: the pilot-test command: runs scenario files of scripted learners
// against their lessons (src/tester/command.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/output.h"
#include "sys/fd_output.h"
#include "sys/tool_text.h"
#include "tester/command.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    int status = pilot::tester::run_pilot_test(args, out, err);
    // A reader that closed the pipe wanted no more; any other lost output is an error.
    if (!out.flush() && out.error() != EPIPE) {
      pilot::report_output_failure(err, "pilot-test", out);
      status = pilot::tester::TEST_USAGE_ERROR;
    }
    err.flush();
    return status;
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-test: out of memory\n", stderr);
    return pilot::tester::TEST_USAGE_ERROR;
  }
}
