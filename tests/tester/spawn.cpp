// tests/tester/spawn.cpp: a child process fed and read through pipes.
#include "spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Runs one child with its standard input, output and error on pipes. After the fork, a single poll
// loop feeds the input and drains both outputs in turn, so neither process can block the other on
// a full pipe. The loop ends when both outputs have closed, or after a kill for time, volume or a
// failed poll; the child is then reaped and its wait status becomes either a status or a problem.
constexpr size_t MAX_CAPTURED_BYTES = size_t{64} << 20;  // a runaway child is stopped here

// The -1 makes a second call harmless and makes poll skip the entry.
void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

spawn_result run_program_with_input(const std::vector<std::string>& argv, std::string_view input,
                                    const std::string& folder, std::chrono::seconds timeout) {
  spawn_result r;
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
    r.problem = std::string("pipe: ") + std::strerror(errno);
    return r;
  }
  pid_t pid = fork();
  if (pid < 0) {
    r.problem = std::string("fork: ") + std::strerror(errno);
    return r;
  }
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // An open copy of in[1] here would keep the child from ever seeing the end of its own input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held out[1] or err[1], its reads would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  int to_child = in[1], from_out = out[0], from_err = err[0];
  // POLLOUT promises room for some bytes, not for the whole rest, so a blocking write could hang
  // here while the child waits for its output to be read.
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  if (input.empty()) close_fd(to_child);
  size_t written = 0;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (from_out >= 0 || from_err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || r.out.size() + r.err.size() > MAX_CAPTURED_BYTES) {
      r.problem = left.count() <= 0 ? "timed out" : "printed too much";
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      r.problem = std::string("poll: ") + std::strerror(errno);
      kill(pid, SIGKILL);
      break;
    }
    if (to_child >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      ssize_t n = write(to_child, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // A full pipe (EAGAIN) is tried again next round; after any other error the rest of the
      // input is dropped without a problem.
      if ((n < 0 && errno != EAGAIN) || written == input.size()) close_fd(to_child);
    }
    int* readers[2] = {&from_out, &from_err};
    std::string* into[2] = {&r.out, &r.err};
    for (int i = 0; i < 2; i++) {
      // POLLHUP may come without POLLIN at the end of output; the read then returns 0 and closes
      // the stream.
      if (*readers[i] < 0 || (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char chunk[1 << 16];
      ssize_t n = read(*readers[i], chunk, sizeof chunk);
      if (n > 0) {
        into[i]->append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close_fd(*readers[i]);
      }
    }
  }
  close_fd(to_child);
  close_fd(from_out);
  close_fd(from_err);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wait_status)) {
    r.status = WEXITSTATUS(wait_status);
  } else if (r.problem.empty()) {
    // An earlier reason such as "timed out" is kept, not replaced by the SIGKILL it led to.
    r.problem = "killed by signal " + std::to_string(WTERMSIG(wait_status));
  }
  return r;
}
