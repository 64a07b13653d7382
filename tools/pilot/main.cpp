// tools/pilot/main.cpp: the pilot command: runs a lesson file at the terminal.
//
//   pilot FILE       runs FILE
//   pilot -d FILE    runs it with the trace (any first argument of two turns it on)
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/file_source.h"
#include "base/limits.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"

namespace pilot {
namespace {

// Prints the usage message; its length in characters is the exit status.
int print_usage(output& out, const char* name) {
  if (name == nullptr) name = "(null)";
  out.text("Usage: ");
  out.text(name);
  out.text(" [-d] <filename>\n");
  out.flush();
  size_t printed = std::strlen("Usage:  [-d] <filename>\n") + std::strlen(name);
  return printed > MAX_USAGE_STATUS ? MAX_USAGE_STATUS : static_cast<int>(printed);
}

int run_command(int argc, char** argv) {
  fd_output out(STDOUT_FILENO);
  if (argc != 2 && argc != 3) return print_usage(out, argc > 0 ? argv[0] : nullptr);
  const char* path = argv[argc - 1];
  fd_answers answers(STDIN_FILENO);
  run_state run(out, answers);
  run.trace = argc == 3;
  file_source program;
  int status = program.open(path) ? run_program(run, program) : fail_to_open(run, path);
  if (out.failed()) {
    // A reader that closed the pipe wanted no more; say nothing, as other tools do when
    // SIGPIPE reaches them. Any other failure loses output the user expected: say so.
    if (out.error() != EPIPE) {
      std::fprintf(stderr, "pilot: cannot write standard output: %s\n", std::strerror(out.error()));
    }
  } else if (program.read_error() != 0) {  // the program was not read to its end
    std::fprintf(stderr, "pilot: error reading '%s': %s\n", path,
                 std::strerror(program.read_error()));
  }
  return status;
}

}  // namespace
}  // namespace pilot

int main(int argc, char** argv) {
  try {
    return pilot::run_command(argc, argv);
  } catch (const std::bad_alloc&) {  // before a run could start: no room even for its buffers
    std::fputs("** FATAL Error: Out of memory!\n", stdout);
    return pilot::RUN_FAILED;
  }
}
