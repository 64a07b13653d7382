// core/output.cpp: a buffer in front of standard output.
#include "core/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t OUT_BUFFER_BYTES = 1 << 16;

char out_buffer[OUT_BUFFER_BYTES];
size_t out_used = 0;
bool out_to_terminal = false;

[[noreturn]] void fail_output(int error) {
  // A reader that closed the pipe wanted no more; say nothing, as other tools do when
  // SIGPIPE reaches them. Any other failure loses output the user expected: say so.
  if (error != EPIPE) {
    std::fprintf(stderr, "pilot: cannot write standard output: %s\n", std::strerror(error));
  }
  std::_Exit(EXIT_FAILURE);
}

void write_all(const char* data, size_t count) {
  while (count > 0) {
    ssize_t n = write(STDOUT_FILENO, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_output(errno);
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
}

}  // namespace

void out_init() { out_to_terminal = isatty(STDOUT_FILENO) == 1; }

void out_flush() {
  write_all(out_buffer, out_used);
  out_used = 0;
}

void out_bytes(const char* data, size_t count) {
  if (count >= OUT_BUFFER_BYTES) {
    out_flush();
    write_all(data, count);
    return;
  }
  if (out_used + count > OUT_BUFFER_BYTES) out_flush();
  std::memcpy(out_buffer + out_used, data, count);
  out_used += count;
  if (out_to_terminal) out_flush();
}

void out_text(const char* text) { out_bytes(text, std::strlen(text)); }

void out_char(char c) { out_bytes(&c, 1); }

void out_number(int64_t value) {
  char digits[24];
  int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  out_bytes(digits, static_cast<size_t>(n));
}

void out_padded(const char* text, int width) {
  size_t shown = strnlen(text, static_cast<size_t>(width));
  out_bytes(text, shown);
  for (size_t i = shown; i < static_cast<size_t>(width); i++) out_char(' ');
}
