// tools/pilot-lsp/main.cpp: the pilot-lsp command: the language server for pilot lessons, on
// standard input and output (src/lsp/serve.h).
//
//   pilot-lsp            serves one client until it says exit or goes away
//   pilot-lsp --stdio    the same, as editors that name the channel start it
//
// Exit status: 0 after the client's shutdown and exit, 1 when it left without shutdown, 2 on
// a usage error.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <string_view>

#include "lsp/serve.h"

namespace {

constexpr int STATUS_USAGE = 2;

const char* const USAGE = "Usage: pilot-lsp [--stdio]\n";

const char* const HELP =
    "The language server for pilot lessons: an editor starts it and speaks the Language\n"
    "Server Protocol with it over standard input and output. It reports pilot-check's\n"
    "findings as the lesson is typed, offers their fixes, goes to a label's line or a\n"
    "variable's, lists the uses of either and renames them, outlines the labels and routines,\n"
    "explains what the cursor is on, and completes labels, variables and instructions.\n"
    "\n"
    "  --stdio     talk over standard input and output (the default, and the only way)\n"
    "  --help      print this help\n"
    "  --version   print the version\n"
    "\n"
    "The editor's settings choose the rules: pilot.warnings, a list of pilot-check's -W\n"
    "values, such as [\"all\", \"no-unreachable\"]. Log lines go to standard error.\n"
    "Exit status: 0 after the editor's shutdown and exit, 1 when it left without shutdown,\n"
    "2 on a usage error.\n";

int run(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    if (arg == "--help") {
      std::printf("%s\n%s", USAGE, HELP);
      return std::fflush(stdout) == 0 ? 0 : STATUS_USAGE;
    }
    if (arg == "--version") {
      std::printf("pilot-lsp %s\n", PILOT_VERSION);
      return std::fflush(stdout) == 0 ? 0 : STATUS_USAGE;
    }
    if (arg != "--stdio") {
      std::fprintf(stderr, "pilot-lsp: unknown option '%s'\n%sTry 'pilot-lsp --help' for more.\n",
                   argv[i], USAGE);
      return STATUS_USAGE;
    }
  }
  // A client that closes its end makes a write fail, which ends the server, instead of a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return pilot::lsp::serve(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-lsp: out of memory\n", stderr);
    return 1;
  }
}
