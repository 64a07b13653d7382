// tools/pilot/main.cpp: the pilot command: runs a lesson file at the terminal
// (src/run/command.h).
#include <unistd.h>

#include <cstdio>
#include <new>
#include <vector>

#include "base/output.h"
#include "io/answer_source.h"
#include "run/command.h"
#include "run/driver.h"
#include "state/report.h"
#include "sys/fd_output.h"

int main(int argc, char** argv) {
  try {
    std::vector<const char*> args(argv, argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    pilot::fd_answers answers(STDIN_FILENO);
    return pilot::run_pilot(args, answers, out, err);
  } catch (const std::bad_alloc&) {  // before a run could start: no room even for its buffers
    pilot::write_fatal_report(pilot::ERR_NO_MEMORY, [](const char* data, size_t count) {
      std::fwrite(data, 1, count, stdout);
    });
    return pilot::RUN_FAILED;
  }
}
