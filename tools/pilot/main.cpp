// tools/pilot/main.cpp: the pilot command: runs a lesson file at the terminal.
//
//   pilot FILE       runs FILE
//   pilot -d FILE    runs it with the trace (any first argument of two turns it on)
//   pilot --help     prints the usage and each form; pilot --version prints the version
//
// --help and --version are options only as the one argument: any other command line is read
// as it always was, so a lesson named --help runs as pilot ./--help, or as pilot -d --help.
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

constexpr const char* HELP =
    "Usage: pilot [-d] <filename>\n"
    "  pilot FILE       run the lesson in FILE\n"
    "  pilot -d FILE    run it with the trace: each line echoed with its number before it\n"
    "                   runs, each search for a label shown, the variables and labels listed\n"
    "                   at the end\n"
    "  pilot --help     print this help\n"
    "  pilot --version  print the version\n"
    "\n"
    "Exit status: 0 when the lesson ran to its end; 1 after a fatal report, or when the\n"
    "file could not be opened or read or the output could not be written; on a wrong\n"
    "command line, the length of the usage message. The guide for lesson authors is\n"
    "language.md, installed in share/doc/pilot/.\n";
constexpr const char* VERSION = "pilot " PILOT_VERSION "\n";

// Says on standard error that standard output could not be written, unless the reader closed
// the pipe: it wanted no more, and other tools say nothing when SIGPIPE reaches them. Any other
// failure loses output the user expected.
void report_output_failure(const fd_output& out) {
  if (out.error() != EPIPE) {
    std::fprintf(stderr, "pilot: cannot write standard output: %s\n", std::strerror(out.error()));
  }
}

// --help or --version: their text on standard output.
int print_text(fd_output& out, const char* text) {
  out.text(text);
  out.flush();
  if (!out.failed()) return RUN_OK;
  report_output_failure(out);
  return RUN_FAILED;
}

int run_command(int argc, char** argv) {
  fd_output out(STDOUT_FILENO);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return print_text(out, HELP);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return print_text(out, VERSION);
  if (argc != 2 && argc != 3) return print_usage(out, argc > 0 ? argv[0] : nullptr);
  const char* path = argv[argc - 1];
  fd_answers answers(STDIN_FILENO);
  run_state run(out, answers);
  run.trace = argc == 3;
  file_source program;
  int status = program.open(path) ? run_program(run, program) : fail_to_open(run, path);
  if (out.failed()) {
    report_output_failure(out);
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
