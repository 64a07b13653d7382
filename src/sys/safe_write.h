// src/sys/safe_write.h: a file the user keeps, rewritten or created by a tool without losing
// anything (pilot-test --update and --record; pilot-check --fix).
//
// replace_file_contents(path, expected, bytes):
//   - the file must still hold `expected`, the bytes the tool read: an edit saved meanwhile
//     is kept, and nothing is written;
//   - a symbolic link is followed: its target gets the bytes, the link stays a link;
//   - a file without write permission is refused, as an editor refuses it, even to root;
//   - the new bytes go to a temporary file beside the target, synced to the disk, that is
//     renamed over it with the target's permissions, owner and group, and the folder is synced;
//     a file with other hard links (or whose owner cannot be kept, or whose folder takes no new
//     file) is written in place instead, so that every name of it shows the new bytes;
//   - SIGINT, SIGTERM, SIGHUP and SIGQUIT wait while the file is written, and take effect once it
//     is whole: no temporary file is left behind, no file is left half written.
// write_new_file(path, bytes) creates the file, never over one that exists, the same way.
#ifndef PILOT_SYS_SAFE_WRITE_H
#define PILOT_SYS_SAFE_WRITE_H

#include <sys/types.h>

#include <string>
#include <string_view>

namespace pilot {

enum class write_result {
  done,
  changed,      // the file no longer holds the bytes it was read with
  read_only,    // it has no write permission
  not_regular,  // it is no regular file (a directory, a pipe, a device)
  exists,       // write_new_file: a file of that name exists already
  failed,       // the system refused: `error` says why
};

struct write_outcome {
  write_result result = write_result::done;
  int error = 0;  // the errno when failed
  bool ok() const { return result == write_result::done; }
};

// Replaces what the file at `path` holds with `bytes`, as above, when it holds `expected`.
write_outcome replace_file_contents(const std::string& path, std::string_view expected,
                                    std::string_view bytes);

// Creates the file at `path` holding `bytes` (permissions 0666 less the umask), when no file
// of that name exists.
write_outcome write_new_file(const std::string& path, std::string_view bytes);

// Why a write did not happen, in words for a report ("it is read-only"); "" when it did.
std::string describe_write(const write_outcome& outcome);

// The calls to the system a safe write makes, through which it writes and syncs: the
// system's own, but a test puts others in to make one step fail as a full disk would (and to
// see what the write does at each step). A call through a pointer costs nothing beside the
// system call it makes.
struct safe_write_calls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*mkstemp)(char* path_template);
  ssize_t (*write)(int fd, const void* data, size_t count);
  int (*ftruncate)(int fd, off_t length);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
// The calls in use; a test that changes them puts the system's back (system_write_calls()).
safe_write_calls& write_calls();
safe_write_calls system_write_calls();

}  // namespace pilot

#endif  // PILOT_SYS_SAFE_WRITE_H
