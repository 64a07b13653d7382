// src/check/lesson_source.h: the bytes of a lesson, read from the start as often as needed.
//
// The checker reads a lesson twice, a block at a time, and keeps none of its lines: a text in
// memory (the library's entry point, the browser) or a file (the pilot-check command).
#ifndef PILOT_CHECK_LESSON_SOURCE_H
#define PILOT_CHECK_LESSON_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pilot::check {

class lesson_source {
 public:
  virtual ~lesson_source() = default;
  // Copies up to `room` bytes from `offset` on; fewer only at the end or after an error.
  virtual size_t read_at(uint64_t offset, char* into, size_t room) = 0;
  // Why the last read failed, or empty.
  virtual std::string read_error() const { return {}; }
};

// A lesson held in memory by its caller, who keeps it alive while it is checked.
class lesson_text : public lesson_source {
 public:
  explicit lesson_text(std::string_view text) : text_(text) {}
  size_t read_at(uint64_t offset, char* into, size_t room) override;

 private:
  std::string_view text_;
};

// A lesson file, read with pread so both readings see the same file. Opening tells why it
// failed: a missing file, a directory, no permission.
class lesson_file : public lesson_source {
 public:
  lesson_file() = default;
  ~lesson_file() override;
  lesson_file(const lesson_file&) = delete;
  lesson_file& operator=(const lesson_file&) = delete;

  // Opens a regular file; false with `why` set otherwise. `seekable` tells whether it can be
  // read twice (a pipe or a terminal cannot, and must be read into memory instead).
  bool open(const char* path, std::string& why, bool& seekable);
  size_t read_at(uint64_t offset, char* into, size_t room) override;
  std::string read_error() const override { return error_; }
  int descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LESSON_SOURCE_H
