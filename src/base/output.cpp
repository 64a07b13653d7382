// src/base/output.cpp: a buffer in front of a sink.
#include "base/output.h"

#include <cstring>

#include "base/number.h"

namespace pilot {

// Prints gather in one fixed buffer, which flush hands to the derived class's deliver; the first
// failed delivery ends all later ones.
output::output() : buffer_(new char[BUFFER_BYTES]) {}

bool output::flush() {
  if (used_ > 0 && !failed_ && !deliver(buffer_.get(), used_)) failed_ = true;
  // Reset after a failure too: undelivered bytes are dropped, not retried.
  used_ = 0;
  return !failed_;
}

void output::bytes(const char* data, size_t count) {
  if (failed_) return;
  if (count >= BUFFER_BYTES) {
    // Earlier prints must reach the sink before this one, which bypasses the buffer.
    flush();
    if (!failed_ && !deliver(data, count)) failed_ = true;
    return;
  }
  // With 65530 bytes held, 6 more still fit; 7 flush first.
  if (used_ + count > BUFFER_BYTES) flush();
  std::memcpy(buffer_.get() + used_, data, count);
  used_ += count;
  if (write_through || (line_buffered && std::memchr(data, '\n', count) != nullptr)) flush();
}

void output::text(const char* text) { bytes(text, std::strlen(text)); }

void output::chr(char c) { bytes(&c, 1); }

void output::number(int64_t value) {
  char digits[DECIMAL_CHARS];
  bytes(digits, format_decimal(value, digits));
}

void output::padded(const char* text, int width) {
  // Looks at no more than width bytes: "abc" becomes "ab" in width 2 and gains two blanks in width
  // 5.
  size_t shown = strnlen(text, static_cast<size_t>(width));
  bytes(text, shown);
  for (size_t i = shown; i < static_cast<size_t>(width); i++) chr(' ');
}

bool string_output::deliver(const char* data, size_t count) {
  text_.append(data, count);
  return true;
}

}  // namespace pilot
