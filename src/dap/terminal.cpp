// src/dap/terminal.cpp: a socket between the adapter and the client's terminal.
#include "dap/terminal.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sys/tool_text.h"
#include "sys/write_all.h"

namespace pilot::dap {

namespace {

// Carries a terminal's bytes over a Unix stream socket, with a listening end and a joining end.
// The listener's open makes a folder and a socket in it, accept_one waits for one connection and
// then stops listening whether or not one came, and the destructor clears up if accept_one was not
// reached. join_terminal is the other end: it connects by path and copies both ways in one poll
// loop until the socket ends or the output fails. Both ends test the path's length before
// address_of copies it.
bool fits_in_address(const std::string& path) {
  return path.size() < sizeof(sockaddr_un{}.sun_path);
}

// The path must have passed fits_in_address: the copy takes size() + 1 bytes, and the strict
// comparison there keeps room for that last null. With Linux's 108-byte sun_path, 107 characters
// is the longest path.
sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool send_all(int fd, const char* data, size_t count) {
  while (count > 0) {
    // The socket may take part of the bytes: if 1000 of 4096 go, the loop sends the other 3096.
    // MSG_NOSIGNAL makes a vanished peer an error return here instead of a SIGPIPE that would end
    // the process.
    ssize_t n = ::send(fd, data, count, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

terminal_listener::~terminal_listener() { close(); }

bool terminal_listener::open(std::string& problem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  std::string pattern = base + "/pilot-dap-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {  // made with mode 0700
    problem = "cannot make a folder in " + base + ": " + std::strerror(errno);
    return false;
  }
  // Kept in the members as soon as the folder exists, so that after a failure further down close()
  // still finds what to remove.
  folder_ = name.data();
  path_ = folder_ + "/terminal";
  if (!fits_in_address(path_)) {
    problem = "the folder's name is too long for a socket: " + folder_;
    return false;
  }
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = address_of(path_);
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd_, 1) != 0) {
    problem = std::string("cannot listen for the terminal: ") + std::strerror(errno);
    return false;
  }
  return true;
}

int terminal_listener::accept_one(int wait_ms) {
  int connection = -1;
  if (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&p, 1, wait_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0) connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // Runs on a timeout too, so a listener accepts at most once per open(). An accepted connection
  // lives on without the listening socket or its name.
  close();
  return connection;
}

void terminal_listener::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // The socket's file goes before the folder, since rmdir removes only an empty one. Clearing both
  // names and fd_ makes a second call, such as the destructor's, do nothing.
  if (!path_.empty()) ::unlink(path_.c_str());
  if (!folder_.empty()) ::rmdir(folder_.c_str());
  path_.clear();
  folder_.clear();
}

int join_terminal(const std::string& path, int in, int out, output& err) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool reached = false;
  if (fd >= 0 && fits_in_address(path)) {
    sockaddr_un address = address_of(path);
    reached = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  if (!reached) {
    report(err, "pilot-dap",
           "cannot reach the debugger at '" + std::string(path) + "': " + std::strerror(errno));
    err.flush();
    if (fd >= 0) ::close(fd);
    return 1;
  }
  char buffer[4096];
  bool input_open = true;
  for (;;) {
    // Once the input has ended only the socket is polled; otherwise an input at its end would be
    // reported ready each time and the loop would spin.
    pollfd p[2] = {{fd, POLLIN, 0}, {in, static_cast<short>(input_open ? POLLIN : 0), 0}};
    int ready = ::poll(p, input_open ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    // Any event counts, not just POLLIN: a hangup or an error also leads to recv, whose 0 or -1
    // ends the loop.
    if (p[0].revents != 0) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || write_all(out, std::string_view(buffer, static_cast<size_t>(n))) != 0)
        break;  // the run is over
    }
    if (input_open && p[1].revents != 0) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || !send_all(fd, buffer, static_cast<size_t>(n))) {
        // Only the sending half is shut, so the lesson's output still arrives until the other end
        // closes.
        input_open = false;  // the learner's Ctrl-D: the lesson sees the end of its input
        ::shutdown(fd, SHUT_WR);
      }
    }
  }
  ::close(fd);
  return 0;
}

}  // namespace pilot::dap
