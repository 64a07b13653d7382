// Starting the interpreter as a child process and talking to it through
// pipes. All calls are POSIX-only and report failures through return values.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace transcript {

using Clock = std::chrono::steady_clock;

// Captured stdout plus stderr may not grow beyond this many bytes; a
// runaway child is stopped there.
inline constexpr std::size_t kMaxCapturedBytes = std::size_t{160} * 1024 * 1024;

struct SpawnRequest {
  std::string binary;             // path passed to execv
  std::vector<std::string> argv;  // argv[0] included
  std::string working_directory;  // empty: inherit
  bool stdin_closed = false;      // start with fd 0 closed instead of a pipe
};

struct Child {
  pid_t pid = -1;
  int stdin_fd = -1;  // write end of the child's stdin; -1 once closed
  int stdout_fd = -1;
  int stderr_fd = -1;
  bool reaped = false;
  int wait_status = 0;  // as from waitpid, once reaped
};

struct Captured {
  std::string out;
  std::string err;
};

enum class PumpResult {
  target_reached,  // input written and stdout holds the wanted byte count
  streams_closed,  // the child closed stdout and stderr
  timed_out,
  too_much_output,
  io_error,
};

// Starts the child. On failure returns false with `*error` set.
bool spawn_child(const SpawnRequest& request, Child* child, std::string* error);

// Writes all of `input` to the child's stdin (closing it afterwards when
// `close_after`), while collecting stdout and stderr, until `captured->out`
// holds at least `stdout_target` bytes or both streams are closed. If the
// child stops reading, the rest of the input is dropped.
PumpResult pump_child(Child* child, std::string_view input, bool close_after,
                      std::size_t stdout_target, Clock::time_point deadline,
                      Captured* captured, std::string* error);

// Waits for the child to exit; returns false if the deadline passes first.
bool wait_child(Child* child, Clock::time_point deadline);

// Writes all of `input`, closes stdin, collects stdout and stderr to their end
// and waits for the exit: streams_closed when the child has ended, timed_out
// when it outlives the deadline, or what pump_child met on the way.
PumpResult finish_child(Child* child, std::string_view input, Clock::time_point deadline,
                        Captured* captured, std::string* error);

// Kills the child if it still runs, reaps it and closes all pipes.
void stop_child(Child* child);

void close_stdin(Child* child);

// "exit status 3", "killed by signal 11 (Segmentation fault)", ...
std::string describe_wait_status(int wait_status);

// Ensures writes to a pipe whose reader has gone fail with EPIPE instead of
// killing the test process. Children get the default disposition back.
void ignore_sigpipe();

// Stops and reaps the child when the scope ends, e.g. after a failed ASSERT.
struct ChildGuard {
  Child* child;
  ~ChildGuard() { stop_child(child); }
};

}  // namespace transcript
