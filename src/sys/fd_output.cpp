// src/sys/fd_output.cpp: an output's bytes written to a descriptor, a write at a time.
#include "sys/fd_output.h"

#include <unistd.h>

#include "sys/write_all.h"

namespace pilot {

fd_output::fd_output(int fd) : fd_(fd) { line_buffered = isatty(fd) == 1; }

bool fd_output::deliver(const char* data, size_t count) {
  while (count > 0) {
    size_t chunk = max_write_bytes != 0 && count > max_write_bytes ? max_write_bytes : count;
    error_ = write_all(fd_, std::string_view(data, chunk));
    if (error_ != 0) return false;
    data += chunk;
    count -= chunk;
  }
  return true;
}

}  // namespace pilot
