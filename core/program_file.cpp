// core/program_file.cpp: buffered reading of the program file, with byte offsets kept so a
// jump can go straight back to a line read before.
#include "core/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/state.h"

int program_read_error = 0;

namespace {

constexpr size_t READ_BUFFER_BYTES = 1 << 16;
constexpr int CTRL_Z = 0x1A;

int program_fd = -1;
unsigned char read_buffer[READ_BUFFER_BYTES];
int64_t buffer_offset = 0;  // file offset of read_buffer[0]
size_t buffer_used = 0;     // bytes valid in read_buffer
size_t buffer_pos = 0;      // next byte to hand out
bool at_end = false;        // a Ctrl-Z, the end of the file or a read error was met

// What the file looked like when it was opened; offsets are trusted only while it holds.
struct stat opened_stat;
bool file_changed = false;

bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Refills the buffer behind what has been handed out; false at the end or on an error.
bool fill_buffer() {
  buffer_offset += static_cast<int64_t>(buffer_used);
  buffer_used = 0;
  buffer_pos = 0;
  for (;;) {
    ssize_t n = read(program_fd, read_buffer, READ_BUFFER_BYTES);
    if (n > 0) {
      buffer_used = static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && program_read_error == 0) program_read_error = errno;
    return false;
  }
}

// The next byte of the file, or -1 at its end.
int next_byte() {
  if (buffer_pos == buffer_used && !fill_buffer()) return -1;
  return read_buffer[buffer_pos++];
}

// The next byte without taking it, or -1 at the end.
int peek_byte() {
  if (buffer_pos == buffer_used && !fill_buffer()) return -1;
  return read_buffer[buffer_pos];
}

// The next character as text: carriage return and line feed become a line feed, and a
// Ctrl-Z ends the file. -1 at the end.
int next_char() {
  if (at_end) return -1;
  int c = next_byte();
  if (c == '\r' && peek_byte() == '\n') c = next_byte();
  if (c == CTRL_Z || c < 0) {
    if (c == CTRL_Z) buffer_pos--;  // stay in front of it
    at_end = true;
    return -1;
  }
  return c;
}

void go_to_offset(int64_t offset) {
  at_end = false;
  if (offset >= buffer_offset && offset <= buffer_offset + static_cast<int64_t>(buffer_used)) {
    buffer_pos = static_cast<size_t>(offset - buffer_offset);
    return;
  }
  buffer_used = 0;
  buffer_pos = 0;
  if (lseek(program_fd, offset, SEEK_SET) < 0) {
    at_end = true;  // a file that cannot be repositioned reads as ended
    return;
  }
  buffer_offset = offset;
}

}  // namespace

bool open_program_file(const char* path) {
  program_fd = open(path, O_RDONLY);
  if (program_fd < 0) return false;
  if (fstat(program_fd, &opened_stat) != 0 || S_ISDIR(opened_stat.st_mode)) {
    close_program_file();
    return false;
  }
  buffer_offset = 0;
  buffer_used = 0;
  buffer_pos = 0;
  at_end = false;
  file_changed = false;
  return true;
}

void close_program_file() {
  if (program_fd >= 0) close(program_fd);
  program_fd = -1;
  buffer_offset = 0;
  buffer_used = 0;
  buffer_pos = 0;
  at_end = false;
  file_changed = false;
  program_read_error = 0;
}

bool read_program_line(char* line) {
  int length = 0;
  while (length < MAX_LINE_CHARS) {
    int c = next_char();
    if (c < 0) break;
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length == 0) return false;
  line[length] = '\0';
  size_t text_length = std::strlen(line);  // a NUL ends the text
  if (text_length > 0 && line[text_length - 1] == '\n') line[text_length - 1] = '\0';
  line_number++;
  return true;
}

void rewind_program() {
  if (program_fd < 0) return;
  buffer_offset = 0;
  buffer_used = 0;
  buffer_pos = 0;
  at_end = false;
  if (lseek(program_fd, 0, SEEK_SET) < 0) at_end = true;
  line_number = 0;
}

line_mark current_mark() {
  return line_mark{line_number, buffer_offset + static_cast<int64_t>(buffer_pos)};
}

bool seek_to_mark(line_mark mark) {
  if (!file_changed) {
    struct stat now;
    file_changed = fstat(program_fd, &now) != 0 || !same_file_state(now, opened_stat);
  }
  if (file_changed) return false;
  go_to_offset(mark.offset);
  line_number = mark.line;
  return true;
}
