// src/io/file_source.h: a program read from a file.
#ifndef PILOT_IO_FILE_SOURCE_H
#define PILOT_IO_FILE_SOURCE_H

#include <sys/stat.h>

#include <cstdint>

#include "io/program_source.h"

namespace pilot {

class file_source : public program_source {
 public:
  file_source() = default;
  ~file_source() override { close(); }
  file_source(const file_source&) = delete;
  file_source& operator=(const file_source&) = delete;

  // Opens the file for reading; false when it cannot be opened or is a directory.
  bool open(const char* path);
  void close();

  size_t read_at(int64_t offset, unsigned char* into, size_t room) override;
  bool can_reposition() const override { return seekable_; }
  bool is_unchanged() override;
  void look_again_soon() override { check_due_now_ = true; }
  bool adopt_current_state() override;
  int read_error() const override { return read_error_; }

 private:
  int fd_ = -1;
  bool seekable_ = false;  // a pipe or a terminal is read straight on
  int read_error_ = 0;
  // What the file looked like when it was opened; its bytes are trusted while that holds.
  struct stat opened_stat_ = {};
  bool changed_ = false;
  int64_t last_check_ns_ = 0;
  bool check_due_now_ = true;
};

}  // namespace pilot

#endif  // PILOT_IO_FILE_SOURCE_H
