// core/program_file.cpp: buffered reading of the program file, with byte offsets kept so a
// jump can go straight back to a line read before.
#include "core/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/state.h"

int program_read_error = 0;

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;
// Blocks of the program kept in memory, so that a jump to a line read before needs no read
// while the file is unchanged; 16 blocks keep a program of 1 MiB whole.
constexpr int CACHED_BLOCKS = 16;
static_assert(CACHED_BLOCKS >= 2, "a jump must not read over the block being read");
constexpr int CTRL_Z = 0x1A;

struct file_block {
  int64_t offset;  // file offset of data[0]; -1 when the slot holds nothing
  size_t used;     // bytes valid in data
  unsigned char data[BLOCK_BYTES];
};

int program_fd = -1;
bool seekable = false;  // a pipe is read straight on and keeps one block only
file_block blocks[CACHED_BLOCKS];
file_block* current = &blocks[0];  // the block being read
size_t buffer_pos = 0;             // next byte of current to hand out
int next_victim = 0;               // blocks are replaced round robin
bool at_end = false;               // a Ctrl-Z, the end of the file or a read error was met

// What the file looked like when it was opened; offsets are trusted only while it holds.
struct stat opened_stat;
bool file_changed = false;

// A check costs a system call, about a microsecond, as much as running a line or two; a jump
// checks again only when this much time has passed, or an answer was read, since the last
// check. File times are kept in clock ticks of a few milliseconds, so a change is not seen
// any later than the time stamps alone would let it be.
constexpr int64_t FILE_CHECK_INTERVAL_NS = 1000000;
int64_t last_check_ns = 0;
bool check_due_now = true;

int64_t monotonic_ns() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool file_check_due() {
  int64_t now = monotonic_ns();
  if (!check_due_now && now - last_check_ns < FILE_CHECK_INTERVAL_NS) return false;
  check_due_now = false;
  last_check_ns = now;
  return true;
}

bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Forgets every block; the next read starts at `offset`.
void drop_blocks(int64_t offset) {
  at_end = false;
  for (file_block& b : blocks) {
    b.offset = -1;
    b.used = 0;
  }
  current = &blocks[0];
  current->offset = offset;
  buffer_pos = 0;
  next_victim = 0;
}

// A slot to read into, never the block being read (except for a pipe, which has one).
file_block* free_slot() {
  if (!seekable) return current;
  file_block* slot = &blocks[next_victim];
  next_victim = (next_victim + 1) % CACHED_BLOCKS;
  if (slot == current) return free_slot();
  return slot;
}

// Reads the block that begins at `offset` into `slot`; false at the end or on an error.
bool read_block(file_block* slot, int64_t offset) {
  slot->offset = -1;
  slot->used = 0;
  size_t used = 0;
  // A file is read until the block is full or the file ends, so that a jump never mistakes
  // a short read for the end; a pipe or terminal hands out what it has.
  while (used < BLOCK_BYTES) {
    ssize_t n = seekable ? pread(program_fd, slot->data + used, BLOCK_BYTES - used,
                                 offset + static_cast<int64_t>(used))
                         : read(program_fd, slot->data, BLOCK_BYTES);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && used == 0 && program_read_error == 0) program_read_error = errno;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
    if (!seekable) break;
  }
  if (used == 0) return false;
  slot->offset = offset;
  slot->used = used;
  return true;
}

// Reads on behind the block being read. Reading forward always reads the file, so lines
// not reached by a jump are as fresh as without the cache.
bool fill_buffer() {
  int64_t offset = current->offset + static_cast<int64_t>(current->used);
  file_block* slot = free_slot();
  if (!read_block(slot, offset)) {
    // Stay at the end of what was read, so the place is still right.
    if (slot != current) return false;
    slot->offset = offset;
    buffer_pos = 0;
    return false;
  }
  current = slot;
  buffer_pos = 0;
  return true;
}

// The next byte of the file, or -1 at its end.
int next_byte() {
  if (buffer_pos == current->used && !fill_buffer()) return -1;
  return current->data[buffer_pos++];
}

// The next byte without taking it, or -1 at the end.
int peek_byte() {
  if (buffer_pos == current->used && !fill_buffer()) return -1;
  return current->data[buffer_pos];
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
  for (file_block& b : blocks) {
    if (b.offset >= 0 && offset >= b.offset && offset <= b.offset + static_cast<int64_t>(b.used)) {
      current = &b;
      buffer_pos = static_cast<size_t>(offset - b.offset);
      return;
    }
  }
  int64_t start = offset - offset % static_cast<int64_t>(BLOCK_BYTES);
  file_block* slot = free_slot();
  if (!seekable || !read_block(slot, start) ||
      offset > slot->offset + static_cast<int64_t>(slot->used)) {
    at_end = true;  // a file that cannot be repositioned reads as ended
    return;
  }
  current = slot;
  buffer_pos = static_cast<size_t>(offset - start);
}

}  // namespace

bool open_program_file(const char* path) {
  program_fd = open(path, O_RDONLY);
  if (program_fd < 0) return false;
  if (program_fd <= STDERR_FILENO) {
    // A standard descriptor was closed: keep the program off it, or reading an answer would
    // read the program (and move the place that sequential reads rely on).
    int high = fcntl(program_fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(program_fd);
    program_fd = high;
    if (program_fd < 0) return false;
  }
  if (fstat(program_fd, &opened_stat) != 0 || S_ISDIR(opened_stat.st_mode)) {
    close_program_file();
    return false;
  }
  seekable = lseek(program_fd, 0, SEEK_CUR) >= 0;
  drop_blocks(0);
  file_changed = false;
  check_due_now = true;
  return true;
}

void close_program_file() {
  if (program_fd >= 0) close(program_fd);
  program_fd = -1;
  drop_blocks(0);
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
  drop_blocks(0);  // only a changed file is rewound: nothing kept can be trusted
  at_end = !seekable;
  line_number = 0;
}

line_mark current_mark() {
  return line_mark{line_number, current->offset + static_cast<int64_t>(buffer_pos)};
}

void check_program_file_soon() { check_due_now = true; }

bool seek_to_mark(line_mark mark) {
  if (!file_changed && file_check_due()) {
    struct stat now;
    file_changed = fstat(program_fd, &now) != 0 || !same_file_state(now, opened_stat);
  }
  if (file_changed) return false;
  go_to_offset(mark.offset);
  line_number = mark.line;
  return true;
}
