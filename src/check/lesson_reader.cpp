// src/check/lesson_reader.cpp: lines of a lesson, a block of bytes at a time.
#include "check/lesson_reader.h"

#include <cstring>

#include "base/line_rules.h"

namespace pilot::check {

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;
// A UTF-8 byte-order mark at the very start of a lesson is not part of line 1: pilot passes
// over it, and an editor does not show it, so columns count from the byte behind it.
constexpr char BYTE_ORDER_MARK[] = {'\xEF', '\xBB', '\xBF'};

}  // namespace

// The reader's bytes, as the line rules take them.
struct lesson_bytes {
  lesson_reader& r;
  int peek() { return r.peek(); }
  void skip() { r.skip(); }
};

lesson_reader::lesson_reader(lesson_source& source, uint64_t offset, line_no physical, int column)
    : source_(source),
      buffer_(new char[BLOCK_BYTES]),
      buffer_offset_(offset),
      offset_(offset),
      physical_(physical),
      column_(column) {}

lesson_reader::~lesson_reader() = default;

int lesson_reader::peek() {
  if (at_ == used_) {
    if (ended_) return -1;
    buffer_offset_ = offset_;
    used_ = source_.read_at(offset_, buffer_.get(), BLOCK_BYTES);
    at_ = 0;
    if (used_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[at_]);
}

void lesson_reader::skip() {
  if (buffer_[at_] == '\n') {
    physical_++;
    column_ = 1;
  } else {
    column_++;
  }
  at_++;
  offset_++;
}

bool lesson_reader::next(lesson_line& line) {
  if (number_ == 0 && offset_ == 0) {
    char start[sizeof BYTE_ORDER_MARK];
    if (source_.read_at(0, start, sizeof start) == sizeof start &&
        std::memcmp(start, BYTE_ORDER_MARK, sizeof start) == 0) {
      offset_ = buffer_offset_ = sizeof start;
      at_ = used_ = 0;
    }
  }
  line.physical = physical_;
  line.column = column_;
  line.offset = offset_;
  lesson_bytes in{*this};
  int taken = read_program_piece(in, line.text);
  if (taken == 0) return false;
  line.number = ++number_;
  line.taken = taken;
  const void* nul = std::memchr(line.text, '\0', static_cast<size_t>(taken));
  line.nul_at = nul == nullptr ? -1 : static_cast<int>(static_cast<const char*>(nul) - line.text);
  bool ended_by_line_feed = line.text[taken - 1] == '\n';
  line.length = static_cast<int>(end_program_text(line.text));
  line.cut = !ended_by_line_feed && taken == MAX_LINE_CHARS && peek() >= 0 && !at_ctrl_z();
  return true;
}

bool lesson_reader::at_ctrl_z() const { return at_ < used_ && buffer_[at_] == CTRL_Z; }

}  // namespace pilot::check
