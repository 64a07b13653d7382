// src/lsp/command.h: the pilot-lsp command, apart from its process: the arguments and the
// client's channel in, the exit status out.
#ifndef PILOT_LSP_COMMAND_H
#define PILOT_LSP_COMMAND_H

#include <string>
#include <vector>

#include "base/output.h"

namespace pilot::lsp {

// Exit statuses of pilot-lsp.
constexpr int LSP_SHUT_DOWN = 0;  // the client asked for shutdown, then exit
constexpr int LSP_LEFT = 1;       // it left without shutdown
constexpr int LSP_USAGE = 2;      // a wrong command line

// Runs pilot-lsp with `args` (the arguments after the command's name): serves one client that
// writes to `in` and reads `out`, with log lines on `log`; --help and --version go to
// `text_out`, usage errors to `text_err`.
int run_pilot_lsp(const std::vector<std::string>& args, int in, int out, int log, output& text_out,
                  output& text_err);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_COMMAND_H
