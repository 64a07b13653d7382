// Starting a program (the interpreter, or a tool the tests need) as a child
// process. run_child runs one to its end in one call; spawn_child, pump_child
// and wait_child are the steps it is made of, for tests that talk to a child
// while it runs. All calls are POSIX-only and report failures through return
// values.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pilot::transcript {

using run_clock = std::chrono::steady_clock;

// Each captured stream keeps at most this many bytes unless a run asks for
// fewer; a runaway child is cut off there.
inline constexpr std::size_t MAX_CAPTURED_BYTES = std::size_t{160} * 1024 * 1024;
inline constexpr std::chrono::milliseconds DEFAULT_RUN_TIMEOUT = std::chrono::seconds(20);

// How a child is started.
struct spawn_request {
  std::string binary;                     // path passed to execv
  std::vector<std::string> argv;          // argv[0] included; may be empty (no argv[0] at all)
  std::string working_directory;          // empty: inherit
  bool stdin_closed = false;              // start with fd 0 closed instead of a pipe
  std::string stdout_path;                // empty: a pipe; otherwise opened (created or truncated)
                                          // before the directory changes, and stdout goes there
  bool sigpipe_ignored = false;           // as a parent that ignores SIGPIPE would leave it
  std::uint64_t address_space_limit = 0;  // RLIMIT_AS in bytes; 0: none
  // When not -1, handed to the child as descriptor PASSED_FD (a program read through a pipe:
  // "/dev/fd/3") and closed in this process once the child has been started.
  int passed_fd = -1;
  // Standard output on a pseudo-terminal in raw mode (line feeds stay line feeds), read
  // through its other side as a pipe would be; not with stdout_path.
  bool stdout_terminal = false;
  // Changes to the environment the child gets: a value sets the variable, none removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

inline constexpr int PASSED_FD = 3;

struct child_process {
  pid_t pid = -1;
  int stdin_fd = -1;   // write end of the child's stdin; -1 once closed
  int stdout_fd = -1;  // -1 when stdout goes to a file, or once at its end
  int stderr_fd = -1;
  bool reaped = false;
  int wait_status = 0;  // as from waitpid, once reaped
};

// What has been read from a child's stdout and stderr.
struct captured_output {
  std::string out;
  std::string err;
  std::size_t limit = MAX_CAPTURED_BYTES;  // per stream
  // A stream reached `limit`: what came after it was dropped and its pipe
  // closed, so that the child's next write to it fails as under `| head -c`.
  bool cut = false;
};

enum class pump_result {
  target_reached,  // input written and stdout holds the wanted byte count
  streams_closed,  // the child closed stdout and stderr (or they were cut)
  timed_out,
  io_error,
};

// Starts the child. On failure returns false with `*error` set. From the first
// call on, the calling process ignores SIGPIPE, so that writing to a child that
// has stopped reading fails with EPIPE instead of killing it; the child gets
// the default disposition back unless its request ignores SIGPIPE.
bool spawn_child(const spawn_request& request, child_process* child, std::string* error);

// Writes all of `input` to the child's stdin (closing it afterwards when
// `close_after`), while collecting stdout and stderr, until `captured->out`
// holds at least `stdout_target` bytes or both streams are closed. If the
// child stops reading, the rest of the input is dropped.
pump_result pump_child(child_process* child, std::string_view input, bool close_after,
                       std::size_t stdout_target, run_clock::time_point deadline,
                       captured_output* captured, std::string* error);

// Waits for the child to exit; returns false if the deadline passes first.
bool wait_child(child_process* child, run_clock::time_point deadline);

// Writes all of `input`, closes stdin, collects stdout and stderr to their end
// and waits for the exit: streams_closed when the child has ended, timed_out
// when it outlives the deadline, or what pump_child met on the way.
pump_result finish_child(child_process* child, std::string_view input,
                         run_clock::time_point deadline, captured_output* captured,
                         std::string* error);

// Kills the child if it still runs, reaps it and closes all pipes.
void stop_child(child_process* child);

void close_stdin(child_process* child);

// "exit status 3", "killed by signal 11 (Segmentation fault)", ...
std::string describe_wait_status(int wait_status);

// Stops and reaps the child when the scope ends, e.g. after a failed ASSERT.
struct child_guard {
  child_process* child;
  ~child_guard() { stop_child(child); }
};

// One whole run: the child is started, given `input` (unless stdin is
// closed), and waited for; after `timeout` it is killed.
struct run_request : spawn_request {
  std::string input;  // written to stdin, which is then closed; unused when stdin_closed
  std::chrono::milliseconds timeout = DEFAULT_RUN_TIMEOUT;
  std::size_t capture_limit = MAX_CAPTURED_BYTES;  // see captured_output::limit
};

// run_result::wait_status of a child that never started.
inline constexpr int NO_WAIT_STATUS = -1;

struct run_result {
  std::string out;  // empty when stdout went to a file
  std::string err;
  int wait_status = NO_WAIT_STATUS;  // as from waitpid
  bool timed_out = false;            // it ran past the timeout and was killed
  bool cut = false;                  // see captured_output::cut
  std::string error;                 // why the run could not be made or watched; "" when it was

  bool exited() const;
  int exit_status() const;          // -1 unless it exited
  int signal_number() const;        // the signal that ended it, or 0
  std::string status_text() const;  // as describe_wait_status, or "not started"
};

run_result run_child(const run_request& request);

// Why `run` is not a complete run of `request` (it did not start, could not be
// watched, was killed at the timeout, or had a stream cut), naming the binary;
// "" when it ran to its own end.
std::string run_trouble(const run_request& request, const run_result& run);

// A program run to its end as most tests want it: what it printed and its exit status.
struct tool_run {
  std::string out;
  std::string err;
  int status = -1;      // the exit status; -1 when it did not exit
  std::string problem;  // why it did not run to its own end and exit, naming the binary; or ""

  // "" when it exited with status 0; otherwise what went wrong and all that it printed.
  std::string failure() const;
};

// Runs `binary` with `argv` (argv[0] the name it is started under) in `directory` ("": this
// process's own), with `input` on its standard input; killed after `timeout`.
tool_run run_tool(const std::string& binary, std::vector<std::string> argv,
                  const std::string& directory = "", const std::string& input = "",
                  std::chrono::milliseconds timeout = DEFAULT_RUN_TIMEOUT);

}  // namespace pilot::transcript
