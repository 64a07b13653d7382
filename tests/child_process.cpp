#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

namespace transcript {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr auto kWaitPollInterval = std::chrono::milliseconds(5);
constexpr int kExecFailedStatus = 127;

void close_fd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

bool make_pipe(int fds[2], std::string* error) {
  if (pipe2(fds, O_CLOEXEC) == 0) return true;
  *error = std::string("pipe2 failed: ") + std::strerror(errno);
  return false;
}

// Only async-signal-safe calls from here on: this runs between fork and exec.
[[noreturn]] void exec_in_child(const SpawnRequest& request, char* const* argv,
                                int stdin_read, int stdout_write,
                                int stderr_write, int report_fd) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGPIPE, &dfl, nullptr);

  if (request.stdin_closed) {
    close(STDIN_FILENO);
  } else {
    dup2(stdin_read, STDIN_FILENO);
  }
  dup2(stdout_write, STDOUT_FILENO);
  dup2(stderr_write, STDERR_FILENO);

  int err = 0;
  if (!request.working_directory.empty() &&
      chdir(request.working_directory.c_str()) != 0) {
    err = errno;
  } else {
    execv(request.binary.c_str(), argv);
    err = errno;
  }
  ssize_t ignored = write(report_fd, &err, sizeof err);
  (void)ignored;
  _exit(kExecFailedStatus);
}

}  // namespace

void ignore_sigpipe() {
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, nullptr);
}

bool spawn_child(const SpawnRequest& request, Child* child, std::string* error) {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int report[2] = {-1, -1};
  auto close_all = [&] {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1],
                    &report[0], &report[1]}) {
      close_fd(fd);
    }
  };
  if ((!request.stdin_closed && !make_pipe(in, error)) || !make_pipe(out, error) ||
      !make_pipe(err, error) || !make_pipe(report, error)) {
    close_all();
    return false;
  }

  std::vector<char*> argv;
  argv.reserve(request.argv.size() + 1);
  for (const std::string& arg : request.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("fork failed: ") + std::strerror(errno);
    close_all();
    return false;
  }
  if (pid == 0) exec_in_child(request, argv.data(), in[0], out[1], err[1], report[1]);

  close_fd(&in[0]);
  close_fd(&out[1]);
  close_fd(&err[1]);
  close_fd(&report[1]);

  // The report pipe closes on a successful exec; otherwise it carries errno.
  int exec_errno = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &exec_errno, sizeof exec_errno);
  } while (got < 0 && errno == EINTR);
  close_fd(&report[0]);

  child->pid = pid;
  child->reaped = false;
  child->stdin_fd = in[1];
  child->stdout_fd = out[0];
  child->stderr_fd = err[0];
  if (got == static_cast<ssize_t>(sizeof exec_errno)) {
    *error = "could not start '" + request.binary + "': " + std::strerror(exec_errno);
    stop_child(child);
    return false;
  }
  if (child->stdin_fd >= 0) {
    int flags = fcntl(child->stdin_fd, F_GETFL);
    fcntl(child->stdin_fd, F_SETFL, flags | O_NONBLOCK);
  }
  return true;
}

void close_stdin(Child* child) { close_fd(&child->stdin_fd); }

PumpResult pump_child(Child* child, std::string_view input, bool close_after,
                      std::size_t stdout_target, Clock::time_point deadline,
                      Captured* captured, std::string* error) {
  std::size_t written = child->stdin_fd >= 0 ? 0 : input.size();
  char buffer[kReadChunk];
  while (true) {
    bool input_done = written == input.size();
    if (input_done && close_after) close_stdin(child);
    if (input_done && captured->out.size() >= stdout_target) return PumpResult::target_reached;
    if (child->stdout_fd < 0 && child->stderr_fd < 0) return PumpResult::streams_closed;

    pollfd fds[3];
    nfds_t count = 0;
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

    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return PumpResult::timed_out;
    int ready = poll(fds, count, static_cast<int>(left.count()) + 1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      *error = std::string("poll failed: ") + std::strerror(errno);
      return PumpResult::io_error;
    }

    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      int* fd = owners[i];
      if (fd == &child->stdin_fd) {
        std::size_t n = std::min(kWriteChunk, input.size() - written);
        ssize_t w = write(*fd, input.data() + written, n);
        if (w > 0) {
          written += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EPIPE) {
          written = input.size();  // the child stopped reading
          close_stdin(child);
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          *error = std::string("writing to stdin failed: ") + std::strerror(errno);
          return PumpResult::io_error;
        }
        continue;
      }
      ssize_t r = read(*fd, buffer, sizeof buffer);
      if (r > 0) {
        std::string& sink = fd == &child->stdout_fd ? captured->out : captured->err;
        sink.append(buffer, static_cast<std::size_t>(r));
      } else if (r == 0) {
        close_fd(fd);
      } else if (errno != EAGAIN && errno != EINTR) {
        *error = std::string("reading output failed: ") + std::strerror(errno);
        return PumpResult::io_error;
      }
    }
    if (captured->out.size() + captured->err.size() > kMaxCapturedBytes) {
      return PumpResult::too_much_output;
    }
  }
}

bool wait_child(Child* child, Clock::time_point deadline) {
  while (!child->reaped) {
    int status = 0;
    pid_t r = waitpid(child->pid, &status, WNOHANG);
    if (r == child->pid) {
      child->reaped = true;
      child->wait_status = status;
    } else if (r < 0 && errno != EINTR) {
      return false;
    } else if (r == 0) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kWaitPollInterval);
    }
  }
  return true;
}

PumpResult finish_child(Child* child, std::string_view input, Clock::time_point deadline,
                        Captured* captured, std::string* error) {
  PumpResult pumped = pump_child(child, input, true, std::numeric_limits<std::size_t>::max(),
                                 deadline, captured, error);
  if (pumped == PumpResult::streams_closed && !wait_child(child, deadline)) {
    pumped = PumpResult::timed_out;
  }
  return pumped;
}

void stop_child(Child* child) {
  close_stdin(child);
  close_fd(&child->stdout_fd);
  close_fd(&child->stderr_fd);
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

}  // namespace transcript
