/*
 * Starts a program with its standard streams on pipes, a file or a pseudo-terminal, feeds it input
 * while collecting its output, and reaps it. spawn_child forks and learns from a close-on-exec
 * report pipe whether the exec worked; pump_child then moves bytes under one poll loop until a
 * target, the end of both streams or the deadline. finish_child adds the wait for the exit, and
 * run_child and run_tool wrap the sequence into one call. The steps share a child_process, whose
 * descriptors turn to -1 once closed and whose reaped flag guards its pid. A started child has to
 * end in stop_child, which may be called repeatedly.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

#include "byte_text.h"

namespace pilot::transcript {
namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t WRITE_CHUNK = 64 * 1024;
constexpr auto WAIT_POLL_INTERVAL = std::chrono::milliseconds(5);
// The parent learns of a failed start from the report pipe, not from this status, so a program
// that itself exits with 127 is not mistaken for one.
constexpr int EXEC_FAILED_STATUS = 127;
constexpr mode_t STDOUT_FILE_MODE = 0644;

// Resetting to -1 makes a second close harmless; without it a later call could close an unrelated
// descriptor that had been given the same number.
void close_fd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Close-on-exec lets the child keep only the copies that dup2 makes. If it inherited the write end
// of its own stdin, it would never see end of input.
bool make_pipe(int fds[2], std::string* error) {
  if (pipe2(fds, O_CLOEXEC) == 0) return true;
  *error = std::string("pipe2 failed: ") + std::strerror(errno);
  return false;
}

// The step of starting a child that failed, sent back with its errno.
enum class start_step : int { set_limit, change_directory, exec };

// Crosses the report pipe as raw bytes between two copies of the same process, so it must hold
// plain values and no pointers or strings.
struct start_failure {
  start_step step;
  int err;
};

std::string describe_start_failure(const spawn_request& request, const start_failure& failure) {
  std::string what;
  switch (failure.step) {
    case start_step::set_limit: what = "cannot limit its address space"; break;
    case start_step::change_directory:
      what = "cannot change to '" + request.working_directory + "'";
      break;
    case start_step::exec: what = "cannot execute it"; break;
  }
  return "could not start '" + request.binary + "': " + what + ": " + std::strerror(failure.err);
}

// Only async-signal-safe calls from here on: this runs between fork and exec.
[[noreturn]] void exec_in_child(const spawn_request& request, char* const* argv, char* const* envp,
                                int stdin_read, int stdout_write, int stderr_write, int report_fd) {
  // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE by now, so the
  // default has to be restored explicitly.
  struct sigaction pipe_action {};
  pipe_action.sa_handler = request.sigpipe_ignored ? SIG_IGN : SIG_DFL;
  sigemptyset(&pipe_action.sa_mask);
  sigaction(SIGPIPE, &pipe_action, nullptr);

  if (request.stdin_closed) {
    close(STDIN_FILENO);
  } else {
    dup2(stdin_read, STDIN_FILENO);
  }
  // The copies dup2 makes lack the close-on-exec flag, so they stay open in the new program while
  // the original pipe ends vanish.
  dup2(stdout_write, STDOUT_FILENO);
  dup2(stderr_write, STDERR_FILENO);
  if (request.passed_fd >= 0) {
    // The report pipe must not be the descriptor the passed one takes.
    if (report_fd == PASSED_FD) report_fd = fcntl(report_fd, F_DUPFD_CLOEXEC, PASSED_FD + 1);
    if (request.passed_fd == PASSED_FD) {
      fcntl(PASSED_FD, F_SETFD, 0);  // kept open across the exec
    } else {
      dup2(request.passed_fd, PASSED_FD);
    }
  }

  // The steps run in order and the first to fail is reported. A relative binary path is resolved
  // after the chdir, hence against the working directory of the request.
  start_failure failure{start_step::exec, 0};
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(request.address_space_limit);
  if (request.address_space_limit != 0 && setrlimit(RLIMIT_AS, &limit) != 0) {
    failure = {start_step::set_limit, errno};
  } else if (!request.working_directory.empty() && chdir(request.working_directory.c_str()) != 0) {
    failure = {start_step::change_directory, errno};
  } else {
    execve(request.binary.c_str(), argv, envp);
    failure.err = errno;
  }
  ssize_t ignored = write(report_fd, &failure, sizeof failure);
  (void)ignored;
  // Unlike exit, _exit neither runs exit handlers nor flushes stdio buffers, both copied from the
  // parent by the fork; otherwise buffered text could be printed twice.
  _exit(EXEC_FAILED_STATUS);
}

// The environment with the request's changes, as "NAME=value" strings.
std::vector<std::string> child_environment(const spawn_request& request) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    // Whole names are compared, and an inherited entry is dropped even when its variable gets a
    // new value, so the old one cannot shadow it. With NO_COLOR=1 inherited, a change to none
    // leaves the variable out, while a change to "" yields "NO_COLOR=", set but empty.
    bool changed = std::any_of(request.environment.begin(), request.environment.end(),
                               [&](const auto& change) { return change.first == name; });
    if (!changed) env.emplace_back(entry);
  }
  for (const auto& [name, value] : request.environment) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// A pseudo-terminal in raw mode: `fds[0]` its master side, `fds[1]` the terminal.
bool make_terminal(int fds[2], std::string* error) {
  // On failure whatever was opened stays in `fds` for the caller to close. O_NOCTTY keeps the
  // terminal from becoming the controlling terminal of this process.
  fds[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fds[0] < 0 || grantpt(fds[0]) != 0 || unlockpt(fds[0]) != 0) {
    *error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(fds[0]);
  fds[1] = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (fds[1] < 0 || tcgetattr(fds[1], &raw) != 0) {
    *error = std::string("cannot open the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  cfmakeraw(&raw);
  tcsetattr(fds[1], TCSANOW, &raw);
  return true;
}

void ignore_sigpipe() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, nullptr);
}

}  // namespace

bool spawn_child(const spawn_request& request, child_process* child, std::string* error) {
  // Starting at -1 lets close_all run after a failure at any point, since it skips what was not
  // opened.
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int report[2] = {-1, -1};
  auto close_all = [&] {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1], &report[0], &report[1]}) {
      close_fd(fd);
    }
  };
  ignore_sigpipe();
  bool stdout_to_file = !request.stdout_path.empty();
  // With a file, out[0] stays -1, so the parent has no stdout to read and pump_child watches
  // stderr alone.
  if (stdout_to_file) {
    out[1] = open(request.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  STDOUT_FILE_MODE);
    if (out[1] < 0) {
      *error =
          "cannot open '" + request.stdout_path + "' for standard output: " + std::strerror(errno);
      return false;
    }
  }
  bool stdout_piped = !stdout_to_file && !request.stdout_terminal;
  if ((!request.stdin_closed && !make_pipe(in, error)) ||
      (request.stdout_terminal && !make_terminal(out, error)) ||
      (stdout_piped && !make_pipe(out, error)) || !make_pipe(err, error) ||
      !make_pipe(report, error)) {
    close_all();
    return false;
  }

  // Both pointer arrays are built before the fork because allocating memory is not
  // async-signal-safe. They borrow from request.argv and env_strings, which must outlive the exec.
  std::vector<char*> argv;
  argv.reserve(request.argv.size() + 1);
  for (const std::string& arg : request.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = child_environment(request);
  std::vector<char*> envp;
  envp.reserve(env_strings.size() + 1);
  for (std::string& entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("fork failed: ") + std::strerror(errno);
    close_all();
    return false;
  }
  if (pid == 0) exec_in_child(request, argv.data(), envp.data(), in[0], out[1], err[1], report[1]);
  // The returns above leave this descriptor open and with the caller; from here on it is closed
  // even if the exec turns out to have failed.
  if (request.passed_fd >= 0) close(request.passed_fd);  // the child has it now

  // The parent must drop its copies of the child's ends. Otherwise stdout and stderr would never
  // reach their end, a write to a child that stopped reading would not give EPIPE, and the read of
  // the report pipe would block for ever.
  close_fd(&in[0]);
  close_fd(&out[1]);
  close_fd(&err[1]);
  close_fd(&report[1]);

  // The report pipe closes on a successful exec; otherwise it carries the failure.
  start_failure failure{};
  ssize_t got = 0;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close_fd(&report[0]);

  // Filled in before the failure check, because stop_child needs the pid and descriptors to reap a
  // child whose exec failed.
  child->pid = pid;
  child->reaped = false;
  child->stdin_fd = in[1];
  child->stdout_fd = out[0];
  child->stderr_fd = err[0];
  if (got == static_cast<ssize_t>(sizeof failure)) {
    *error = describe_start_failure(request, failure);
    stop_child(child);
    return false;
  }
  // A blocking write of a large chunk could wait for the child to read while the child waits for
  // its full stdout to be drained. The output ends can stay blocking, as they are read only after
  // poll reports them.
  if (child->stdin_fd >= 0) {
    int flags = fcntl(child->stdin_fd, F_GETFL);
    fcntl(child->stdin_fd, F_SETFL, flags | O_NONBLOCK);
  }
  return true;
}

void close_stdin(child_process* child) { close_fd(&child->stdin_fd); }

pump_result pump_child(child_process* child, std::string_view input, bool close_after,
                       std::size_t stdout_target, run_clock::time_point deadline,
                       captured_output* captured, std::string* error) {
  // With stdin already closed the input counts as written, so the loop waits on output alone.
  std::size_t written = child->stdin_fd >= 0 ? 0 : input.size();
  char buffer[READ_CHUNK];
  while (true) {
    bool input_done = written == input.size();
    if (input_done && close_after) close_stdin(child);
    // Tested before the closed streams, so a child that wrote enough and then ended still gives
    // target_reached. A target of 0 returns as soon as the input is written.
    if (input_done && captured->out.size() >= stdout_target) return pump_result::target_reached;
    if (child->stdout_fd < 0 && child->stderr_fd < 0) return pump_result::streams_closed;

    pollfd fds[3];
    nfds_t count = 0;
    // owners[i] points at the child_process field behind fds[i], so a closed descriptor can be set
    // to -1 there and is left out of the next round.
    int* owners[3];
    auto watch = [&](int* fd, short events) {
      if (*fd < 0) return;
      fds[count] = pollfd{*fd, events, 0};
      owners[count] = fd;
      ++count;
    };
    if (!input_done) watch(&child->stdin_fd, POLLOUT);
    watch(&child->stdout_fd, POLLIN);
    watch(&child->stderr_fd, POLLIN);

    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - run_clock::now());
    if (left.count() <= 0) return pump_result::timed_out;
    // The cast drops fractions, so one is added to keep poll from waking just before the deadline:
    // 2.7 ms left counts as 2 and waits up to 3.
    int ready = poll(fds, count, static_cast<int>(left.count()) + 1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      *error = std::string("poll failed: ") + std::strerror(errno);
      return pump_result::io_error;
    }

    for (nfds_t i = 0; i < count; ++i) {
      // Hang-ups and errors show up here too, not only readable data; the read or write below then
      // tells which it was.
      if (fds[i].revents == 0) continue;
      int* fd = owners[i];
      if (fd == &child->stdin_fd) {
        std::size_t n = std::min(WRITE_CHUNK, input.size() - written);
        ssize_t w = write(*fd, input.data() + written, n);
        if (w > 0) {
          written += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EPIPE) {
          written = input.size();  // the child stopped reading
          close_stdin(child);
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          *error = std::string("writing to stdin failed: ") + std::strerror(errno);
          return pump_result::io_error;
        }
        continue;
      }
      ssize_t r = read(*fd, buffer, sizeof buffer);
      if (r > 0) {
        std::string& sink = fd == &child->stdout_fd ? captured->out : captured->err;
        sink.append(buffer, static_cast<std::size_t>(r));
        // Exactly `limit` bytes are not a cut. With a limit of 10 and 8 bytes held, a read of 5
        // makes 13, which is trimmed to 10 and marked cut.
        if (sink.size() > captured->limit) {
          sink.resize(captured->limit);
          captured->cut = true;
          close_fd(fd);
        }
      } else if (r == 0 || errno == EIO) {  // EIO: a terminal whose other side is closed
        close_fd(fd);
      } else if (errno != EAGAIN && errno != EINTR) {
        *error = std::string("reading output failed: ") + std::strerror(errno);
        return pump_result::io_error;
      }
    }
  }
}

bool wait_child(child_process* child, run_clock::time_point deadline) {
  while (!child->reaped) {
    int status = 0;
    // The deadline is checked only while the child still runs, so one that has already exited is
    // reaped even when the deadline is past.
    pid_t r = waitpid(child->pid, &status, WNOHANG);
    if (r == child->pid) {
      child->reaped = true;
      child->wait_status = status;
    } else if (r < 0 && errno != EINTR) {
      return false;
    } else if (r == 0) {
      if (run_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(WAIT_POLL_INTERVAL);
    }
  }
  return true;
}

pump_result finish_child(child_process* child, std::string_view input,
                         run_clock::time_point deadline, captured_output* captured,
                         std::string* error) {
  // The largest possible target keeps pumping until both streams close. A child can close them and
  // run on, hence the separate wait under the same deadline.
  pump_result pumped = pump_child(child, input, true, std::numeric_limits<std::size_t>::max(),
                                  deadline, captured, error);
  if (pumped == pump_result::streams_closed && !wait_child(child, deadline)) {
    pumped = pump_result::timed_out;
  }
  return pumped;
}

void stop_child(child_process* child) {
  close_stdin(child);
  close_fd(&child->stdout_fd);
  close_fd(&child->stderr_fd);
  // A reaped pid may already belong to another process, and kill with -1 would signal every
  // process it may, so both cases must return first. A child that exited unreaped keeps its real
  // status, as SIGKILL no longer affects it.
  if (child->pid <= 0 || child->reaped) return;
  kill(child->pid, SIGKILL);
  int status = 0;
  while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
  }
  child->reaped = true;
  child->wait_status = status;
}

std::string describe_wait_status(int wait_status) {
  if (WIFEXITED(wait_status)) return "exit status " + std::to_string(WEXITSTATUS(wait_status));
  if (WIFSIGNALED(wait_status)) {
    int sig = WTERMSIG(wait_status);
    return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  return "wait status " + std::to_string(wait_status);
}

bool run_result::exited() const { return wait_status != NO_WAIT_STATUS && WIFEXITED(wait_status); }

int run_result::exit_status() const { return exited() ? WEXITSTATUS(wait_status) : -1; }

int run_result::signal_number() const {
  return wait_status != NO_WAIT_STATUS && WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

std::string run_result::status_text() const {
  return wait_status == NO_WAIT_STATUS ? "not started" : describe_wait_status(wait_status);
}

run_result run_child(const run_request& request) {
  run_result result;
  child_process child;
  // Declared after `child`, so it is destroyed first and still points at a live object.
  child_guard guard{&child};
  if (!spawn_child(request, &child, &result.error)) return result;
  captured_output captured;
  captured.limit = request.capture_limit;
  pump_result pumped = finish_child(&child, request.stdin_closed ? "" : request.input,
                                    run_clock::now() + request.timeout, &captured, &result.error);
  // Has to come before wait_status is copied, since a child killed here gets its status only when
  // it is reaped. The guard's later call then finds nothing to do.
  stop_child(&child);  // kills it if it outlived the timeout
  result.out = std::move(captured.out);
  result.err = std::move(captured.err);
  result.wait_status = child.wait_status;
  result.timed_out = pumped == pump_result::timed_out;
  result.cut = captured.cut;
  return result;
}

std::string run_trouble(const run_request& request, const run_result& run) {
  // The first reason wins: a run that was both cut and timed out is described as timed out.
  if (!run.error.empty()) return run.error;
  std::string name = "'" + request.binary + "'";
  if (run.timed_out) {
    return name + " did not finish within " + std::to_string(request.timeout.count()) +
           " ms and was killed";
  }
  if (run.cut) {
    return name + " wrote more than " + std::to_string(request.capture_limit) +
           " bytes to one stream, which was closed then";
  }
  return "";
}

tool_run run_tool(const std::string& binary, std::vector<std::string> argv,
                  const std::string& directory, const std::string& input,
                  std::chrono::milliseconds timeout) {
  run_request request;
  request.binary = binary;
  request.argv = std::move(argv);
  request.working_directory = directory;
  request.input = input;
  request.timeout = timeout;
  run_result run = run_child(request);
  tool_run result;
  result.out = std::move(run.out);
  result.err = std::move(run.err);
  result.problem = run_trouble(request, run);
  // Death by a signal counts as a problem and leaves status at -1. A nonzero exit does not: exit
  // status 3 gives status 3 and an empty problem, and only failure() treats it as one.
  if (result.problem.empty() && !run.exited()) {
    result.problem = "'" + binary + "' ended: " + run.status_text();
  }
  if (result.problem.empty()) result.status = run.exit_status();
  return result;
}

std::string tool_run::failure() const {
  if (problem.empty() && status == 0) return "";
  std::string what =
      problem.empty() ? "it ended with exit status " + std::to_string(status) : problem;
  return what + "\n  stdout:\n" + show_block(out, 0) + "  stderr:\n" + show_block(err, 0);
}

}  // namespace pilot::transcript
