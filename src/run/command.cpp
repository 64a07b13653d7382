// src/run/command.cpp: pilot's command line, its help, and the run of the lesson it names.
#include "run/command.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/limits.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "sys/file_source.h"
#include "sys/options.h"
#include "sys/tool_text.h"

namespace pilot {

namespace {

// pilot's command line is read as it always was (run/command.h); its forms are listed in its
// help as any tool lists its options.
struct no_options {};
using form = option_row<no_options>;

constexpr form FORMS[] = {
    form::note("pilot FILE", "run the lesson in FILE"),
    form::note("pilot -d FILE",
               "run it with the trace: each line echoed with its number before it\n"
               "runs, each search for a label shown, the variables and labels listed\n"
               "at the end"),
    form::note("pilot --help", "print this help"),
    form::note("pilot --version", "print the version"),
};

constexpr tool_about TOOL = {
    "pilot",
    "Usage: pilot [-d] <filename>\n",
    "",
    "Exit status: 0 when the lesson ran to its end; 1 after a fatal report, or when the\n"
    "file could not be opened or read or the output could not be written; on a wrong\n"
    "command line, the length of the usage message. The guide for lesson authors is\n"
    "language.md, installed in share/doc/pilot/.\n",
};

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

// --help or --version: their text on standard output.
int print_text(output& out, output& err, const std::string& text) {
  if (print_now(out, text)) return RUN_OK;
  report_output_failure(err, TOOL.name, out);
  return RUN_FAILED;
}

}  // namespace

int run_pilot(const std::vector<const char*>& argv, answer_source& answers, output& out,
              output& err) {
  size_t argc = argv.size();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    return print_text(out, err, help_text(TOOL, FORMS));
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return print_text(out, err, version_text(TOOL));
  }
  if (argc != 2 && argc != 3) return print_usage(out, argc > 0 ? argv[0] : nullptr);
  const char* path = argv[argc - 1];
  run_state run(out, answers);
  run.trace = argc == 3;
  file_source program;
  int status = program.open(path) ? run_program(run, program) : fail_to_open(run, path);
  if (out.failed()) {
    report_output_failure(err, TOOL.name, out);
  } else if (program.read_error() != 0) {  // the program was not read to its end
    report(err, TOOL.name,
           std::string("error reading '") + path + "': " + std::strerror(program.read_error()));
  }
  return status;
}

}  // namespace pilot
