// tools/pilot-dap/main.cpp: the pilot-dap command: the debug adapter for pilot lessons, on
// standard input and output (src/dap/command.h).
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/output.h"
#include "dap/command.h"
#include "sys/fd_output.h"

namespace {

// The command that runs this program again, for the terminal a client runs it in.
std::string own_path(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
  return argv0 != nullptr ? argv0 : "pilot-dap";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    pilot::fd_output out(STDOUT_FILENO);
    pilot::fd_output err(STDERR_FILENO);
    // A client that closes its end makes a write fail, which ends the adapter, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return pilot::dap::run_pilot_dap(args, own_path(argc > 0 ? argv[0] : nullptr), STDIN_FILENO,
                                     STDOUT_FILENO, STDERR_FILENO, out, err);
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-dap: out of memory\n", stderr);
    return pilot::dap::DAP_LEFT;
  }
}
