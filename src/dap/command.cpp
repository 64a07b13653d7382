// src/dap/command.cpp: pilot-dap's options, and the adapter on the client's channel.
#include "dap/command.h"

#include "base/options.h"
#include "dap/serve.h"
#include "dap/terminal.h"

namespace pilot::dap {

namespace {

const char* const USAGE = "Usage: pilot-dap [--stdio]\n";

const char* const HELP =
    "The debug adapter for pilot lessons: an editor's debugger starts it and speaks the Debug\n"
    "Adapter Protocol with it over standard input and output. It runs a lesson, stops it at\n"
    "breakpoints on lines and on labels' names, steps a line at a time into, over and out of\n"
    "routines, pauses it, and shows the variables, the last answer, the match flag and the\n"
    "condition flag, and the routines open with the U: line of each.\n"
    "\n"
    "  --stdio            talk over standard input and output (the default, and the only way)\n"
    "  --terminal=SOCKET  join this terminal to a debugged lesson's input and output (the\n"
    "                     adapter has the client run this; no one types it)\n"
    "  --help             print this help\n"
    "  --version          print the version\n"
    "\n"
    "The launch request names the lesson (\"program\") and may ask to stop on its first line\n"
    "(\"stopOnEntry\"). The learner's answers are \"answers\", a list, the whole input; or\n"
    "typed in the client's terminal (\"console\": \"integratedTerminal\"); or typed in the\n"
    "debug console. Log lines go to standard error.\n"
    "Exit status: 0 after the client's disconnect, 1 when it left without one, 2 on a usage\n"
    "error.\n";

}  // namespace

int run_pilot_dap(const std::vector<std::string>& args, const std::string& self, int in, int out,
                  int log, output& text_out, output& text_err) {
  option_reader r(args);
  std::string terminal;
  bool joins_terminal = false;
  while (r.next()) {
    if (r.is("--help")) {
      return print_now(text_out, std::string(USAGE) + "\n" + HELP) ? DAP_DISCONNECTED : DAP_USAGE;
    }
    if (r.is("--version")) {
      return print_now(text_out, std::string("pilot-dap ") + PILOT_VERSION + "\n")
                 ? DAP_DISCONNECTED
                 : DAP_USAGE;
    }
    std::string problem;
    if (r.take("--terminal", "a SOCKET", terminal)) {
      joins_terminal = true;
      if (r.failed()) problem = r.error();
    } else if (r.is_file()) {
      problem = "a lesson is named by the client's launch request, not on the command line";
    } else if (!r.is("--stdio")) {
      problem = r.unknown();
    }
    if (!problem.empty()) {
      text_err.text("pilot-dap: " + problem + "\n" + USAGE + "Try 'pilot-dap --help' for more.\n");
      return DAP_USAGE;
    }
  }
  if (joins_terminal) return join_terminal(terminal, in, out, text_err);
  return serve(in, out, log, self);
}

}  // namespace pilot::dap
