// tests/command_run.h: a tool's command run in-process, as the tests of every tool run it:
// everything it printed on its two outputs and its exit status; and bytes typed on a pipe
// for a command that reads a descriptor (pilot-check's "-", pilot-test --record). A tool run
// as a child process is child_process.h's run_tool.
#ifndef PILOT_TESTS_COMMAND_RUN_H
#define PILOT_TESTS_COMMAND_RUN_H

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "base/output.h"

namespace pilot {

struct command_result {
  std::string out;  // all it printed on its standard output
  std::string err;  // and on its standard error
  int status = -1;  // its exit status
};

// Runs `command(out, err)`, a tool's command over two outputs kept as strings.
template <typename Command>
command_result run_command(Command&& command) {
  string_output out, err;
  command_result r;
  r.status = command(out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Bytes typed on standard input, all written at once into a pipe whose writing end is then
// closed: at most a pipe's buffer, 64 KiB on Linux. fd() is -1, and problem() says why, when
// the pipe could not be made or filled.
class typed_input {
 public:
  explicit typed_input(std::string_view bytes) {
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = std::string("pipe: ") + std::strerror(errno);
      return;
    }
    ssize_t n = write(fds[1], bytes.data(), bytes.size());
    close(fds[1]);
    if (n != static_cast<ssize_t>(bytes.size())) {
      problem_ =
          "the pipe took " + std::to_string(n) + " of " + std::to_string(bytes.size()) + " bytes";
      close(fds[0]);
      return;
    }
    fd_ = fds[0];
  }
  ~typed_input() {
    if (fd_ >= 0) close(fd_);
  }
  typed_input(const typed_input&) = delete;
  typed_input& operator=(const typed_input&) = delete;

  int fd() const { return fd_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace pilot

#endif  // PILOT_TESTS_COMMAND_RUN_H
