// src/check/lesson_source.cpp: lessons in memory and in files.
#include "check/lesson_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pilot::check {

// Copies bytes from a given offset of a text in memory or of an open file, with no read position
// carried from one call to the next.
size_t lesson_text::read_at(uint64_t offset, char* into, size_t room) {
  // Must come before the subtraction, which would wrap around for an offset past the end.
  if (offset >= text_.size()) return 0;
  size_t count = text_.size() - static_cast<size_t>(offset);
  if (count > room) count = room;
  std::memcpy(into, text_.data() + offset, count);
  return count;
}

lesson_file::~lesson_file() {
  if (fd_ >= 0) ::close(fd_);
}

bool lesson_file::open(const char* path, std::string& why, bool& seekable) {
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // The descriptor stays in fd_ on this failure too; the destructor closes it.
  if (S_ISDIR(info.st_mode)) {
    why = "is a directory, not a lesson";
    return false;
  }
  seekable = S_ISREG(info.st_mode);
  return true;
}

size_t lesson_file::read_at(uint64_t offset, char* into, size_t room) {
  size_t used = 0;
  // A single pread may give less than was asked for, so it is repeated: a short count then means
  // the end or an error.
  while (used < room) {
    ssize_t n = pread(fd_, into + used, room - used, static_cast<off_t>(offset + used));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  return used;
}

}  // namespace pilot::check
