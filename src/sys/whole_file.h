// src/sys/whole_file.h: a regular file read whole, for the tools that read a file before
// they use it (a scenario file, a lesson's listing) and that rewrite one (sys/safe_write).
#ifndef PILOT_SYS_WHOLE_FILE_H
#define PILOT_SYS_WHOLE_FILE_H

#include <cstddef>
#include <string>

namespace pilot {

enum class whole_file_read {
  done,
  failed,       // the system refused to open or read it: the errno says why
  directory,    // a directory
  not_regular,  // a pipe, a device or a socket: refused before a read could wait for ever
  too_large,    // larger than the limit
};

// Reads the regular file at `path` into `bytes` (emptied first), at most `limit` bytes of it.
// `error` is set to the errno when the result is `failed`.
whole_file_read read_whole_file(const std::string& path, size_t limit, std::string& bytes,
                                int& error);

}  // namespace pilot

#endif  // PILOT_SYS_WHOLE_FILE_H
