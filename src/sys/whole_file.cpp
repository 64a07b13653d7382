// src/sys/whole_file.cpp: reading a regular file whole.
#include "sys/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pilot {

namespace {

// The buffer of this size lies on the stack.
constexpr size_t READ_CHUNK_BYTES = 1 << 16;

}  // namespace

whole_file_read read_whole_file(const std::string& path, size_t limit, std::string& bytes,
                                int& error) {
  error = 0;
  bytes.clear();
  // Without blocking: opening a pipe that no one writes to would wait for ever.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return whole_file_read::failed;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the type checked is that of the very file read.
  if (fstat(fd, &st) != 0) {
    // Saved before close(), which may change errno.
    error = errno;
    close(fd);
    return whole_file_read::failed;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return S_ISDIR(st.st_mode) ? whole_file_read::directory : whole_file_read::not_regular;
  }
  whole_file_read result = whole_file_read::done;
  char chunk[READ_CHUNK_BYTES];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      result = whole_file_read::failed;
      break;
    }
    if (n == 0) break;
    // Checked before appending, so `bytes` never exceeds `limit`, and a file of exactly `limit`
    // bytes is done. With a limit of 100000, a read of 65536 and then one of 40000 give too_large,
    // and `bytes` keeps the first 65536.
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      result = whole_file_read::too_large;
      break;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return result;
}

}  // namespace pilot
