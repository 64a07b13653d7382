// src/check/stream_copy.h: a lesson from a pipe, a terminal or a device, kept in memory as it
// is read, so that the checker can read it twice.
//
// Nothing is read before it is asked for, and never more than `most` bytes: the first
// reading stops at the first line that shows the bytes are no lesson, so a device that never
// ends (/dev/urandom, /dev/zero) or a pipe of gigabytes costs no more than that.
#ifndef PILOT_CHECK_STREAM_COPY_H
#define PILOT_CHECK_STREAM_COPY_H

#include <string>

#include "base/byte_source.h"

namespace pilot::check {

class stream_copy : public byte_source {
 public:
  stream_copy(byte_source& stream, uint64_t most) : stream_(stream), most_(most) {}

  size_t read_at(int64_t offset, unsigned char* into, size_t room) override;
  bool can_reposition() const override { return true; }
  bool is_unchanged() override { return true; }  // what was kept stays as it was read
  int read_error() const override { return stream_.read_error(); }
  // Every byte read so far.
  const std::string& kept() const { return kept_; }
  // The same, taken away: nothing is read after.
  std::string take_kept() { return std::move(kept_); }

 private:
  byte_source& stream_;
  uint64_t most_;
  std::string kept_;  // every byte read so far
  bool ended_ = false;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_STREAM_COPY_H
