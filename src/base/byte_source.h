// src/base/byte_source.h: where the bytes of a lesson come from, for every reader of lessons.
//
// The interpreter's program reader (src/io/program_reader.h) and the line splitter that the
// checker and the tester read lessons with (src/base/line_splitter.h) ask a source for blocks
// of bytes by their offset. A file is a file_source (src/sys/file_source.h); tests, the
// tester and the browser hand over a text in memory.
#ifndef PILOT_BASE_BYTE_SOURCE_H
#define PILOT_BASE_BYTE_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pilot {

class byte_source {
 public:
  virtual ~byte_source() = default;

  // Copies up to `room` bytes from `offset` on into `into` and returns how many; fewer than
  // `room` only at the end. 0 at the end, and after a failed read (read_error() then tells).
  // A source that cannot be repositioned is only ever asked for the bytes right behind the
  // ones it gave last.
  virtual size_t read_at(int64_t offset, unsigned char* into, size_t room) = 0;

  // False when the source is read straight on, as a pipe is.
  virtual bool can_reposition() const = 0;

  // False when the bytes may have changed since the source was opened, so that places
  // remembered in it can no longer be trusted. May take a look at the file.
  virtual bool is_unchanged() = 0;

  // Makes the next is_unchanged look at the file, however soon: time has passed (the run
  // waited for an answer), and the lesson may have been edited meanwhile.
  virtual void look_again_soon() {}

  // After is_unchanged said no: takes the source as it is now for the state is_unchanged
  // compares with, so that it says yes again until the next change. The reader calls it just
  // before it checks that the bytes it has read are still the source's. False when the
  // source cannot do that: it then stays changed.
  virtual bool adopt_current_state() { return false; }

  // The errno of a failed read, or 0.
  virtual int read_error() const { return 0; }
};

// Bytes held in memory by the caller, who keeps them alive while they are read; they never
// change.
class memory_source : public byte_source {
 public:
  explicit memory_source(std::string_view bytes) : bytes_(bytes) {}
  size_t read_at(int64_t offset, unsigned char* into, size_t room) override;
  bool can_reposition() const override { return true; }
  bool is_unchanged() override { return true; }

 private:
  std::string_view bytes_;
};

}  // namespace pilot

#endif  // PILOT_BASE_BYTE_SOURCE_H
