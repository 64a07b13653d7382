// src/dap/command.h: the pilot-dap command, apart from its process: the arguments and the
// client's channel in, the exit status out.
#ifndef PILOT_DAP_COMMAND_H
#define PILOT_DAP_COMMAND_H

#include <string>
#include <vector>

#include "base/output.h"

namespace pilot::dap {

// Exit statuses of pilot-dap.
constexpr int DAP_DISCONNECTED = 0;  // the client disconnected (or, with --terminal, the run ended)
constexpr int DAP_LEFT = 1;          // it left without disconnecting; the terminal was not reached
constexpr int DAP_USAGE = 2;         // a wrong command line

// Runs pilot-dap with `args` (the arguments after the command's name): serves one client that
// writes to `in` and reads `out`, with log lines on `log`; with --terminal=SOCKET, joins the
// terminal on `in` and `out` to a debugged lesson. `self` is the command that runs pilot-dap.
// --help and --version go to `text_out`, usage errors to `text_err`.
int run_pilot_dap(const std::vector<std::string>& args, const std::string& self, int in, int out,
                  int log, output& text_out, output& text_err);

}  // namespace pilot::dap

#endif  // PILOT_DAP_COMMAND_H
