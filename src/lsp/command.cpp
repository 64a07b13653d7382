// src/lsp/command.cpp: pilot-lsp's options, and the server on the client's channel.
#include "lsp/command.h"

#include <string>

#include "lsp/serve.h"
#include "sys/options.h"
#include "sys/tool_text.h"

namespace pilot::lsp {

namespace {

struct options {
  bool help = false;
  bool version = false;
};

using row = option_row<options>;

// The handler of --stdio sets nothing: the server talks over the descriptors it is given whether
// or not the option is there.
constexpr row OPTIONS[] = {
    row::flag("--stdio", "talk over standard input and output (the default, and the only way)",
              [](options&) {}),
    row::flag("--help", "print this help", [](options& o) { o.help = true; }).ends(),
    row::flag("--version", "print the version", [](options& o) { o.version = true; }).ends(),
};

constexpr tool_about TOOL = {
    "pilot-lsp",
    "Usage: pilot-lsp [--stdio]\n",
    "The language server for pilot lessons: an editor starts it and speaks the Language\n"
    "Server Protocol with it over standard input and output. It reports pilot-check's\n"
    "findings as the lesson is typed, offers their fixes, goes to a label's line or a\n"
    "variable's, lists and marks the uses of either and renames them, outlines the labels\n"
    "and routines, explains what the cursor is on, completes labels, variables and\n"
    "instructions, colours the parts of each line, folds the labelled blocks, and shows\n"
    "over each label what reaches it and after each jump the line it goes to.\n",
    "The editor's settings choose the rules: pilot.warnings, a list of pilot-check's -W\n"
    "values, such as [\"all\", \"no-unreachable\"]. Log lines go to standard error.\n"
    "Exit status: 0 after the editor's shutdown and exit, 1 when it left without shutdown,\n"
    "2 on a usage error.\n",
};

}  // namespace

int run_pilot_lsp(const std::vector<std::string>& args, int in, int out, int log, output& text_out,
                  output& text_err) {
  options o;
  // The arguments are read before anything touches the client's channel, so a wrong command line
  // ends here with its message on text_err and no byte of protocol written.
  if (std::string fault = read_options(args, OPTIONS, o); !fault.empty()) {
    report_usage_error(text_err, TOOL, fault);
    return LSP_USAGE;
  }
  // With both flags set, help wins. LSP_SHUT_DOWN serves here as the plain status 0 for a text
  // that was printed, with no client involved; a text that could not be printed gives 2, the same
  // status as a usage error.
  if (o.help || o.version) {
    return print_now(text_out, o.help ? help_text(TOOL, OPTIONS) : version_text(TOOL))
               ? LSP_SHUT_DOWN
               : LSP_USAGE;
  }
  // The exit status is whatever the session returns, passed on unchanged.
  return serve(in, out, log);
}

}  // namespace pilot::lsp
