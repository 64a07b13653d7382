// src/dap/command.cpp: pilot-dap's options, and the adapter on the client's channel.
#include "dap/command.h"

#include <string>

#include "dap/serve.h"
#include "dap/terminal.h"
#include "sys/options.h"
#include "sys/tool_text.h"

namespace pilot::dap {

namespace {

// What the command line asked for, filled in by the rows of OPTIONS. `joins_terminal` alone, not
// the text of `terminal`, decides which way the run goes.
struct options {
  std::string terminal;  // --terminal=SOCKET
  bool joins_terminal = false;
  bool help = false;
  bool version = false;
};

using row = option_row<options>;

// One table serves both the reading of the arguments and the help text, so a row added here
// changes the two together. A row that takes text returns a string: a message refuses the
// argument, an empty one accepts it.
constexpr row OPTIONS[] = {
    row::file("", "",
              [](options&, const std::string&) -> std::string {
                // An argument that is no option lands in this row, which refuses it with the
                // reason whatever it says.
                return "a lesson is named by the client's launch request, not on the command line";
              }),
    row::flag("--stdio", "talk over standard input and output (the default, and the only way)",
              [](options&) {}),
    row::value("--terminal", "SOCKET", "a SOCKET",
               "join this terminal to a debugged lesson's input and output (the\n"
               "adapter has the client run this; no one types it)",
               [](options& o, const std::string& socket) -> std::string {
                 o.terminal = socket;
                 o.joins_terminal = true;
                 return "";
               })
        .shown_as("--terminal=SOCKET"),
    row::flag("--help", "print this help", [](options& o) { o.help = true; }).ends(),
    row::flag("--version", "print the version", [](options& o) { o.version = true; }).ends(),
};

// The help, the version and the usage errors all draw on this text. The exit statuses it lists
// must agree with the DAP_ constants of the header.
constexpr tool_about TOOL = {
    "pilot-dap",
    "Usage: pilot-dap [--stdio]\n",
    "The debug adapter for pilot lessons: an editor's debugger starts it and speaks the Debug\n"
    "Adapter Protocol with it over standard input and output. It runs a lesson, stops it at\n"
    "breakpoints on lines and on labels' names, steps a line at a time into, over and out of\n"
    "routines, pauses it, and shows the variables, the last answer, the match flag and the\n"
    "condition flag, and the routines open with the U: line of each.\n",
    "The launch request names the lesson (\"program\") and may ask to stop on its first line\n"
    "(\"stopOnEntry\"). The learner's answers are \"answers\", a list, the whole input; or\n"
    "typed in the client's terminal (\"console\": \"integratedTerminal\"); or typed in the\n"
    "debug console. Log lines go to standard error.\n"
    "Exit status: 0 after the client's disconnect, 1 when it left without one, 2 on a usage\n"
    "error.\n",
};

}  // namespace

// Settles the command line first, then does one of three things: prints, joins a terminal, or
// serves a client. Nothing touches `in` or `out` before that choice, so they carry no help or
// error text.
int run_pilot_dap(const std::vector<std::string>& args, const std::string& self, int in, int out,
                  int log, output& text_out, output& text_err) {
  options o;
  if (std::string fault = read_options(args, OPTIONS, o); !fault.empty()) {
    report_usage_error(text_err, TOOL, fault);
    return DAP_USAGE;
  }
  // With both flags set the help is printed and not the version. When print_now gives false the
  // status is 2, the same as for a usage error.
  if (o.help || o.version) {
    return print_now(text_out, o.help ? help_text(TOOL, OPTIONS) : version_text(TOOL))
               ? DAP_DISCONNECTED
               : DAP_USAGE;
  }
  // The two modes use `in` and `out` differently: here they are the terminal's, while for serve
  // they carry the client's messages. Only serve gets `log` and `self`; joining reports to
  // `text_err`.
  if (o.joins_terminal) return join_terminal(o.terminal, in, out, text_err);
  return serve(in, out, log, self);
}

}  // namespace pilot::dap
