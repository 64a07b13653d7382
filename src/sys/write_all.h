// src/sys/write_all.h: bytes written to a descriptor whole, the one loop every writer uses.
#ifndef PILOT_SYS_WRITE_ALL_H
#define PILOT_SYS_WRITE_ALL_H

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace pilot {

// The call that writes: the system's write(2), or a test's stand-in for it.
using write_call = ssize_t (*)(int fd, const void* data, size_t count);

// Writes all of `bytes` at the descriptor's place, on through interruptions and short writes.
// Returns 0, or the errno of the write that failed (EIO for one that wrote nothing).
int write_all(int fd, std::string_view bytes, write_call write);
int write_all(int fd, std::string_view bytes);

}  // namespace pilot

#endif  // PILOT_SYS_WRITE_ALL_H
