// src/sys/file_source.cpp: reading a lesson file, and seeing whether it has changed.
#include "sys/file_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace pilot {

namespace {

// A check costs a system call, about a microsecond, as much as running a line or two; a jump
// checks again only when this much time has passed, or an answer was read, since the last
// check. File times are kept in clock ticks of a few milliseconds, so a change is not seen
// any later than the time stamps alone would let it be.
constexpr int64_t FILE_CHECK_INTERVAL_NS = 1000000;

int64_t monotonic_ns() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

bool file_source::open(const char* path) {
  close();
  open_error_ = 0;
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return fail_to_open(errno);
  if (fd_ <= STDERR_FILENO) {
    // A standard descriptor was closed: keep the program off it, or reading an answer would
    // read the program (and move the place that sequential reads rely on).
    int high = fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    int why = errno;
    ::close(fd_);
    fd_ = high;
    if (fd_ < 0) return fail_to_open(why);
  }
  return take_descriptor();
}

bool file_source::open_descriptor(int fd) {
  close();
  open_error_ = 0;
  fd_ = fd;
  owned_ = false;
  return take_descriptor();
}

bool file_source::take_descriptor() {
  if (fstat(fd_, &opened_stat_) != 0) return fail_to_open(errno);
  if (S_ISDIR(opened_stat_.st_mode)) return fail_to_open(EISDIR);
  regular_ = S_ISREG(opened_stat_.st_mode);
  seekable_ = lseek(fd_, 0, SEEK_CUR) >= 0;
  changed_ = false;
  check_due_now_ = true;
  read_error_ = 0;
  return true;
}

bool file_source::fail_to_open(int why) {
  close();
  open_error_ = why;
  return false;
}

void file_source::close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  owned_ = true;
}

size_t file_source::read_at(int64_t offset, unsigned char* into, size_t room) {
  size_t used = 0;
  // A file is read until the room is full or the file ends, so that a jump never mistakes a
  // short read for the end; a pipe or terminal hands out what it has.
  while (used < room) {
    ssize_t n = seekable_
                    ? pread(fd_, into + used, room - used, offset + static_cast<int64_t>(used))
                    : read(fd_, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && used == 0 && read_error_ == 0) read_error_ = errno;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
    if (!seekable_) break;
  }
  return used;
}

bool file_source::is_unchanged() {
  if (changed_) return false;
  int64_t now = monotonic_ns();
  if (!check_due_now_ && now - last_check_ns_ < FILE_CHECK_INTERVAL_NS) return true;
  check_due_now_ = false;
  last_check_ns_ = now;
  struct stat seen;
  changed_ = fstat(fd_, &seen) != 0 || !same_file_state(seen, opened_stat_);
  return !changed_;
}

bool file_source::adopt_current_state() {
  struct stat seen;
  if (fd_ < 0 || fstat(fd_, &seen) != 0) return false;
  opened_stat_ = seen;
  changed_ = false;
  last_check_ns_ = monotonic_ns();
  check_due_now_ = false;
  return true;
}

}  // namespace pilot
