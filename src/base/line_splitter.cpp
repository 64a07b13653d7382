// src/base/line_splitter.cpp: lines of a lesson, a block of bytes at a time.
#include "base/line_splitter.h"

#include <algorithm>
#include <cstring>

#include "base/line_rules.h"

namespace pilot {

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;

}  // namespace

// The splitter's bytes, as the line rules take them.
struct splitter_bytes {
  line_splitter& r;
  int peek() { return r.peek(); }
  void skip() { r.skip(); }
};

line_splitter::line_splitter(byte_source& source, uint64_t offset, line_no physical, int column)
    : source_(source),
      buffer_(new unsigned char[BLOCK_BYTES]),
      buffer_offset_(offset),
      offset_(offset),
      physical_(physical),
      column_(column) {}

line_splitter::~line_splitter() = default;

int line_splitter::peek() {
  if (at_ == used_) {
    if (ended_) return -1;
    buffer_offset_ = offset_;
    used_ = source_.read_at(static_cast<int64_t>(offset_), buffer_.get(), BLOCK_BYTES);
    at_ = 0;
    if (used_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  return buffer_[at_];
}

void line_splitter::skip() {
  if (buffer_[at_] == '\n') {
    physical_++;
    column_ = 1;
  } else {
    column_++;
  }
  at_++;
  offset_++;
}

bool line_splitter::next(source_line& line) {
  if (number_ == 0 && offset_ == 0) {
    // An editor does not show the mark, so columns count from the byte behind it.
    unsigned char start[BYTE_ORDER_MARK_BYTES];
    if (source_.read_at(0, start, sizeof start) == sizeof start &&
        is_byte_order_mark(start, sizeof start)) {
      offset_ = buffer_offset_ = sizeof start;
      at_ = used_ = 0;
    }
  }
  line.physical = physical_;
  line.column = column_;
  line.offset = offset_;
  int taken = take_plain_line(line.text);
  if (taken < 0) {
    splitter_bytes in{*this};
    taken = read_program_piece(in, line.text);
  }
  if (taken == 0) return false;
  line.number = ++number_;
  line.taken = taken;
  const void* nul = std::memchr(line.text, '\0', static_cast<size_t>(taken));
  line.nul_at = nul == nullptr ? -1 : static_cast<int>(static_cast<const char*>(nul) - line.text);
  bool ended_by_line_feed = line.text[taken - 1] == '\n';
  line.line_feed = ended_by_line_feed;
  line.length = static_cast<int>(end_program_text(line.text));
  line.cut = !ended_by_line_feed && taken == MAX_LINE_CHARS && peek() >= 0 && !at_ctrl_z();
  return true;
}

// Most lines lie whole in the block at hand and end in a line feed within MAX_LINE_CHARS,
// with no carriage return or Ctrl-Z before it: for those the line rules come to copying the
// bytes up to the line feed, which this does at once. -1 for any other line, which the rules
// read a character at a time (line_splitter_test holds both ways to the same lines).
int line_splitter::take_plain_line(char* text) {
  const unsigned char* from = buffer_.get() + at_;
  size_t most = std::min(used_ - at_, static_cast<size_t>(MAX_LINE_CHARS));
  const void* feed = std::memchr(from, '\n', most);
  if (feed == nullptr) return -1;
  size_t count = static_cast<size_t>(static_cast<const unsigned char*>(feed) - from) + 1;
  if (std::memchr(from, '\r', count) != nullptr || std::memchr(from, CTRL_Z, count) != nullptr) {
    return -1;
  }
  std::memcpy(text, from, count);
  text[count] = '\0';
  at_ += count;
  offset_ += count;
  physical_++;
  column_ = 1;
  return static_cast<int>(count);
}

bool line_splitter::at_ctrl_z() const { return at_ < used_ && buffer_[at_] == CTRL_Z; }

}  // namespace pilot
