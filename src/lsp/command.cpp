// src/lsp/command.cpp: pilot-lsp's options, and the server on the client's channel.
#include "lsp/command.h"

#include <string_view>

#include "base/options.h"
#include "lsp/serve.h"

namespace pilot::lsp {

namespace {

// Reads the command line and, unless an option ends the run first, hands the three descriptors to
// `serve`, whose result becomes the exit status. Help and version text goes to one output and
// usage errors to the other, and in those cases the server is not started.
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

}  // namespace

// Options are acted on from left to right as they are read: "--help --bad" prints the help and
// never looks at "--bad", while "--bad --help" is a usage error.
int run_pilot_lsp(const std::vector<std::string>& args, int in, int out, int log, output& text_out,
                  output& text_err) {
  option_reader r(args);
  while (r.next()) {
    if (r.is("--help")) {
      // When `print_now` returns false the status is `LSP_USAGE`, so help that was not printed
      // does not end with status 0.
      return print_now(text_out, std::string(USAGE) + "\n" + HELP) ? LSP_SHUT_DOWN : LSP_USAGE;
    }
    if (r.is("--version")) {
      return print_now(text_out, std::string("pilot-lsp ") + PILOT_VERSION + "\n") ? LSP_SHUT_DOWN
                                                                                   : LSP_USAGE;
    }
    // "--stdio" changes nothing, but the loop goes on, so an unknown option after it is still
    // refused before the server starts.
    if (!r.is("--stdio")) {
      text_err.text("pilot-lsp: unknown option '" + r.arg() + "'\n" + USAGE +
                    "Try 'pilot-lsp --help' for more.\n");
      return LSP_USAGE;
    }
  }
  return serve(in, out, log);
}

}  // namespace pilot::lsp
