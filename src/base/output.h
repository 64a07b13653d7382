// src/base/output.h: where everything a run prints goes.
//
// An output buffers what is printed and hands it to its sink when the buffer is full, when
// flush is called, with line_buffered set (a terminal) after every print that holds a line
// feed, or with write_through set after every print. Once the sink has failed, everything
// printed later is dropped and failed() stays true: the run checks it and ends.
#ifndef PILOT_BASE_OUTPUT_H
#define PILOT_BASE_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pilot {

class output {
 public:
  static constexpr size_t BUFFER_BYTES = 1 << 16;  // what is buffered before it is delivered

  output();
  virtual ~output() = default;
  output(const output&) = delete;
  output& operator=(const output&) = delete;

  void bytes(const char* data, size_t count);
  void text(const char* text);  // up to its terminator, printed as data
  void text(std::string_view text) { bytes(text.data(), text.size()); }
  void chr(char c);
  void number(int64_t value);  // signed decimal
  // The text left-aligned in exactly `width` columns: cut behind `width` bytes, else padded.
  void padded(const char* text, int width);

  // A print written in place, for a caller that learns its size while writing it: the free
  // part of the buffer (`room` bytes, none once the output has failed), and printed, which
  // makes the first `count` of them (at most `room`) a print, as bytes() would have made it;
  // `has_line_feed` when they hold one. A print that does not fit goes through bytes().
  char* free_room(size_t& room) {
    room = failed_ ? 0 : BUFFER_BYTES - used_;
    return buffer_.get() + used_;
  }
  void printed(size_t count, bool has_line_feed) {
    used_ += count;
    if (write_through || (line_buffered && has_line_feed)) flush();
  }

  // Hands what is buffered to the sink; false when the sink has failed.
  bool flush();
  bool failed() const { return failed_; }
  // The errno of the delivery that failed, when the sink knows it; 0 otherwise.
  virtual int error() const { return 0; }

 protected:
  // Takes all `count` bytes; false when they cannot be written.
  virtual bool deliver(const char* data, size_t count) = 0;
  bool write_through = false;  // deliver after every print
  bool line_buffered = false;  // deliver after every print that holds a line feed

 private:
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

// Prints `text` and hands it to the sink at once (a tool's help, its version); false when the
// sink has failed.
inline bool print_now(output& out, std::string_view text) {
  out.text(text);
  return out.flush();
}

// Keeps everything printed in a string.
class string_output : public output {
 public:
  ~string_output() override { flush(); }
  // Everything printed so far.
  const std::string& str() {
    flush();
    return text_;
  }

 protected:
  bool deliver(const char* data, size_t count) override;

 private:
  std::string text_;
};

}  // namespace pilot

#endif  // PILOT_BASE_OUTPUT_H
