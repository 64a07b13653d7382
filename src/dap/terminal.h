// src/dap/terminal.h: the client's terminal, for a lesson whose learner types there.
//
// The adapter asks its client to run "pilot-dap --terminal=SOCKET" in a terminal
// (runInTerminal); that command joins the terminal to a socket the adapter listens on, in a
// folder of its own that only its user may enter, and the lesson's output and answers go
// through it.
#ifndef PILOT_DAP_TERMINAL_H
#define PILOT_DAP_TERMINAL_H

#include <string>

#include "base/output.h"

namespace pilot::dap {

class terminal_listener {
 public:
  terminal_listener() = default;
  ~terminal_listener();
  terminal_listener(const terminal_listener&) = delete;
  terminal_listener& operator=(const terminal_listener&) = delete;

  // Listens in a new private folder; false, with `problem` set, when it cannot.
  bool open(std::string& problem);
  const std::string& path() const { return path_; }
  // The connection of the terminal's command, waited for at most `wait_ms`; -1 when none came.
  // The caller owns it. Stops listening.
  int accept_one(int wait_ms);

 private:
  void close();
  std::string folder_;
  std::string path_;
  int fd_ = -1;
};

// The terminal's side: joins `in` and `out` (the terminal) to the socket at `path` until the
// adapter closes it. Returns 0, or 1 with a message on `err` when the socket cannot be reached.
int join_terminal(const std::string& path, int in, int out, output& err);

}  // namespace pilot::dap

#endif  // PILOT_DAP_TERMINAL_H
