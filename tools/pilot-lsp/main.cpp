// tools/pilot-lsp/main.cpp: the pilot-lsp command: the language server for pilot lessons, on
// standard input and output (src/lsp/command.h).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/output.h"
#include "lsp/command.h"
#include "sys/fd_output.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    // A client that closes its end makes a write fail, which ends the server, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return pilot::lsp::run_pilot_lsp(args, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, out, err);
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-lsp: out of memory\n", stderr);
    return pilot::lsp::LSP_LEFT;
  }
}
