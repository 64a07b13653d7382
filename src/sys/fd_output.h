// src/sys/fd_output.h: an output that writes to a file descriptor (standard output, a file).
#ifndef PILOT_SYS_FD_OUTPUT_H
#define PILOT_SYS_FD_OUTPUT_H

#include <cstddef>

#include "base/output.h"

namespace pilot {

// Writes to a file descriptor; on a terminal every line is written as it ends (one write a
// line), and what is left when the run reads an answer or ends.
class fd_output : public output {
 public:
  explicit fd_output(int fd);
  ~fd_output() override { flush(); }
  // The errno of the write that failed, or 0.
  int error() const override { return error_; }
  // Writes at most this many bytes a call (0: no limit), as a pipe may take them.
  size_t max_write_bytes = 0;

 protected:
  bool deliver(const char* data, size_t count) override;

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace pilot

#endif  // PILOT_SYS_FD_OUTPUT_H
