// src/check/lesson_writer.cpp: the lesson written to a new file, synced, renamed over the old.
#include "check/lesson_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pilot::check {

namespace {

// The bytes of a file, or false.
bool read_whole(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string replace_lesson(const std::string& path, std::string_view before,
                           std::string_view after) {
  // A symbolic link stays one: the file it names takes the new bytes.
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return failed("cannot be found");
  std::string target = resolved;
  struct stat seen;
  if (::stat(target.c_str(), &seen) != 0) return failed("cannot be looked at");
  if (!S_ISREG(seen.st_mode)) return "is not a regular file: it was not changed";
  // As an editor refuses one, without being forced; root may write anything, hence the bits.
  if ((seen.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
    return "is read-only: it was not changed";
  }
  // A new file renamed over it would part it from its other names.
  if (seen.st_nlink > 1) {
    return "has " + std::to_string(seen.st_nlink) +
           " hard links, which a new file would part: it was not changed";
  }
  std::string now;
  if (!read_whole(target, now)) return failed("cannot be read again");
  if (now != before) return "changed while it was being checked: it was not changed";

  size_t slash = target.rfind('/');
  std::string folder = target.substr(0, slash + 1);
  std::string temp = folder + "." + target.substr(slash + 1) + ".pilot-check-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed("cannot be written beside itself");
  auto give_up = [&](const char* what) {
    std::string why = failed(what);
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  };
  if (::fchmod(fd, seen.st_mode & 07777) != 0) return give_up("cannot keep its mode");
  (void)::fchown(fd, seen.st_uid, seen.st_gid);  // as it was, where we may; else ours
  if (!write_all(fd, after)) return give_up("cannot be written");
  if (::fsync(fd) != 0) return give_up("cannot be synced to the disk");
  struct stat again;
  if (::stat(target.c_str(), &again) != 0 || !same_file(seen, again)) {
    errno = 0;
    ::close(fd);
    ::unlink(temp.c_str());
    return "changed while it was being fixed: it was not changed";
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return failed("cannot be written");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string why = failed("cannot be replaced");
    ::unlink(temp.c_str());
    return why;
  }
  // The rename itself, on the disk too.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace pilot::check
