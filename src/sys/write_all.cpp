// src/sys/write_all.cpp: write(2) until every byte is taken.
#include "sys/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace pilot {

int write_all(int fd, std::string_view bytes, write_call write) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // nothing taken: trying again would loop for ever
    data += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

int write_all(int fd, std::string_view bytes) { return write_all(fd, bytes, ::write); }

}  // namespace pilot
