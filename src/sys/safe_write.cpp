// src/sys/safe_write.cpp: replacing or creating a file whole, or not at all.
#include "sys/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "sys/whole_file.h"
#include "sys/write_all.h"

namespace pilot {

namespace {

// The signals that end a process by default and that a user sends on purpose: they wait until
// a file is whole. SIGKILL cannot wait, and a crash is no signal a user sends.
constexpr int HELD_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Beside the file it becomes, so that a rename is atomic.
constexpr const char* TEMPORARY_SUFFIX = ".saving-XXXXXX";

// Holds the signals while it lives; one that came meanwhile takes effect when it ends.
class signals_held {
 public:
  signals_held() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : HELD_SIGNALS) sigaddset(&set, s);
    held_ = pthread_sigmask(SIG_BLOCK, &set, &before_) == 0;
  }
  ~signals_held() {
    if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;

 private:
  sigset_t before_{};
  bool held_ = false;
};

write_outcome failure(int error) { return {write_result::failed, error}; }

int system_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

safe_write_calls calls = system_write_calls();

// The folder of `path`, synced so that a rename or a new name in it is on the disk too. Some
// file systems cannot sync a folder; the file itself is synced already.
void sync_folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes `bytes` over the file at `target`, under its name and inode, synced; the errno, or 0.
int overwrite(const std::string& target, std::string_view bytes) {
  int fd = calls.open(target.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  int error = write_all(fd, bytes, calls.write);
  if (error == 0 && calls.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (error == 0 && calls.fsync(fd) != 0) error = errno;
  // A file system may tell of a write it could not do only when the file is closed.
  if (calls.close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Overwrites the file at `target`, which holds `old`, with `bytes`, under the same name and
// inode. On a failure midway the old bytes are put back as far as the system lets.
write_outcome write_in_place(const std::string& target, std::string_view old,
                             std::string_view bytes) {
  int error = overwrite(target, bytes);
  if (error == 0) return {};
  overwrite(target, old);
  return failure(error);
}

// A new file beside `target` holding `bytes`, synced, with `mode`; its path, or "" with
// `error` set.
std::string write_temporary(const std::string& target, std::string_view bytes, mode_t mode,
                            int& fd_out, int& error) {
  std::string temp = target + TEMPORARY_SUFFIX;
  int fd = calls.mkstemp(temp.data());
  if (fd < 0) {
    error = errno;
    return "";
  }
  error = write_all(fd, bytes, calls.write);
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && calls.fsync(fd) != 0) error = errno;
  if (error != 0) {
    calls.close(fd);
    unlink(temp.c_str());
    return "";
  }
  fd_out = fd;
  return temp;
}

bool may_write(const std::string& path, const struct stat& st) {
  // Root may write any file, but an editor still refuses one that no one may write to.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

}  // namespace

write_outcome replace_file_contents(const std::string& path, std::string_view expected,
                                    std::string_view bytes) {
  // A symbolic link, or a chain of them, names the file to write.
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return failure(errno);
  std::string target = resolved;
  std::free(resolved);
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) return failure(errno);
  if (!S_ISREG(st.st_mode)) return {write_result::not_regular, 0};
  if (!may_write(target, st)) return {write_result::read_only, 0};

  signals_held held;
  // Another hard link would keep the old bytes after a rename.
  bool in_place = st.st_nlink > 1;
  std::string temp;
  int fd = -1;
  if (!in_place) {
    int error = 0;
    temp = write_temporary(target, bytes, st.st_mode & 07777, fd, error);
    if (temp.empty() && error != EACCES && error != EPERM) return failure(error);
    // A folder that takes no new file: the file itself may still be written.
    in_place = temp.empty();
  }
  if (!temp.empty()) {
    // The new file must have the old one's owner and group, or be written in place.
    bool same_owner = st.st_uid == geteuid() && st.st_gid == getegid();
    if (fchown(fd, st.st_uid, st.st_gid) != 0 && !same_owner) in_place = true;
    // A file system may tell of a write it could not do only when the file is closed.
    if (calls.close(fd) != 0) {
      int error = errno;
      unlink(temp.c_str());
      return failure(error);
    }
    if (in_place) {
      unlink(temp.c_str());
      temp.clear();
    }
  }
  auto give_up = [&](write_outcome outcome) {
    if (!temp.empty()) unlink(temp.c_str());
    return outcome;
  };

  // As late as can be: an edit saved while the tool ran is never written over.
  std::string now;
  int error = 0;
  whole_file_read read = read_whole_file(target, expected.size() + 1, now, error);
  if (read == whole_file_read::failed) return give_up(failure(error));
  if (read != whole_file_read::done || now != expected) {
    return give_up({write_result::changed, 0});
  }
  if (in_place) return write_in_place(target, expected, bytes);
  if (calls.rename(temp.c_str(), target.c_str()) != 0) return give_up(failure(errno));
  sync_folder_of(target);
  return {};
}

write_outcome write_new_file(const std::string& path, std::string_view bytes) {
  signals_held held;
  int fd = calls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? write_outcome{write_result::exists, 0} : failure(errno);
  int error = write_all(fd, bytes, calls.write);
  if (error == 0 && calls.fsync(fd) != 0) error = errno;
  if (calls.close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(path.c_str());  // no half of a file
    return failure(error);
  }
  sync_folder_of(path);
  return {};
}

safe_write_calls system_write_calls() {
  return {system_open, ::mkstemp, ::write, ::ftruncate, ::fsync, ::close, ::rename};
}

safe_write_calls& write_calls() { return calls; }

std::string describe_write(const write_outcome& outcome) {
  switch (outcome.result) {
    case write_result::done: return "";
    case write_result::changed: return "it was changed since it was read";
    case write_result::read_only: return "it is read-only";
    case write_result::not_regular: return "it is no regular file";
    case write_result::exists: return "it exists already";
    case write_result::failed: break;
  }
  return std::strerror(outcome.error);
}

}  // namespace pilot
