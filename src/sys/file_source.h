// src/sys/file_source.h: a lesson read from a file (or a pipe, a device, a terminal).
#ifndef PILOT_SYS_FILE_SOURCE_H
#define PILOT_SYS_FILE_SOURCE_H

#include <sys/stat.h>

#include <cstdint>

#include "base/byte_source.h"

namespace pilot {

class file_source : public byte_source {
 public:
  file_source() = default;
  ~file_source() override { close(); }
  file_source(const file_source&) = delete;
  file_source& operator=(const file_source&) = delete;

  // Opens the file for reading, kept off the standard descriptors; false when it cannot be
  // opened or is a directory (open_error() then tells why).
  bool open(const char* path);
  // Reads an open descriptor (standard input), which stays open when the source is closed.
  bool open_descriptor(int fd);
  void close();
  // The errno of a failed open: EISDIR for a directory; 0 after one that worked.
  int open_error() const { return open_error_; }
  // A regular file, which reads the same bytes twice; not a pipe, a device or a terminal.
  bool is_regular() const { return regular_; }

  size_t read_at(int64_t offset, unsigned char* into, size_t room) override;
  bool can_reposition() const override { return seekable_; }
  bool is_unchanged() override;
  void look_again_soon() override { check_due_now_ = true; }
  bool adopt_current_state() override;
  int read_error() const override { return read_error_; }

 private:
  bool take_descriptor();
  bool fail_to_open(int why);

  int fd_ = -1;
  bool owned_ = true;      // closed with the source
  bool seekable_ = false;  // a pipe or a terminal is read straight on
  bool regular_ = false;
  int open_error_ = 0;
  int read_error_ = 0;
  // What the file looked like when it was opened; its bytes are trusted while that holds.
  struct stat opened_stat_ = {};
  bool changed_ = false;
  int64_t last_check_ns_ = 0;
  bool check_due_now_ = true;
};

}  // namespace pilot

#endif  // PILOT_SYS_FILE_SOURCE_H
