// src/io/program_reader.cpp: buffered reading of the program, with byte offsets kept so a
// jump can go straight back to a line read before.
#include "io/program_reader.h"

#include "base/line_rules.h"

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;
// Blocks of the program kept in memory, so that a jump to a line read before needs no read
// while the source is unchanged; 16 blocks keep a program of 1 MiB whole.
constexpr int CACHED_BLOCKS = 16;
static_assert(CACHED_BLOCKS >= 2, "a jump must not read over the block being read");

}  // namespace

struct program_reader::block {
  int64_t offset = -1;  // source offset of data[0]; -1 when the slot holds nothing
  size_t used = 0;      // bytes valid in data
  unsigned char data[BLOCK_BYTES];
};

// The reader's bytes, as the line rules take them.
struct reader_bytes {
  program_reader& r;
  int peek() {
    if (r.at_end_) return -1;
    if (r.buffer_pos_ == r.current_->used && !r.fill_buffer()) {
      r.at_end_ = true;
      return -1;
    }
    return r.current_->data[r.buffer_pos_];
  }
  void skip() { r.buffer_pos_++; }
};

program_reader::program_reader() : blocks_(new block[CACHED_BLOCKS]) { drop_blocks(0); }

program_reader::~program_reader() = default;

void program_reader::attach(program_source* source) {
  source_ = source;
  drop_blocks(0);
  line_number = 0;
}

// Forgets every block; the next read starts at `offset`.
void program_reader::drop_blocks(int64_t offset) {
  at_end_ = false;
  for (int i = 0; i < CACHED_BLOCKS; i++) {
    blocks_[i].offset = -1;
    blocks_[i].used = 0;
  }
  current_ = &blocks_[0];
  current_->offset = offset;
  buffer_pos_ = 0;
  next_victim_ = 0;
}

// A slot to read into, never the block being read (except for a pipe, which has one).
program_reader::block* program_reader::free_slot() {
  if (!source_->can_reposition()) return current_;
  block* slot = &blocks_[next_victim_];
  next_victim_ = (next_victim_ + 1) % CACHED_BLOCKS;
  if (slot == current_) return free_slot();
  return slot;
}

// Reads the block that begins at `offset` into `slot`; false at the end or on an error.
bool program_reader::read_block(block* slot, int64_t offset) {
  slot->offset = -1;
  slot->used = 0;
  size_t used = source_ == nullptr ? 0 : source_->read_at(offset, slot->data, BLOCK_BYTES);
  if (used == 0) return false;
  slot->offset = offset;
  slot->used = used;
  return true;
}

// Reads on behind the block being read. Reading forward always reads the source, so lines
// not reached by a jump are as fresh as without the cache.
bool program_reader::fill_buffer() {
  if (source_ == nullptr) return false;
  int64_t offset = current_->offset + static_cast<int64_t>(current_->used);
  block* slot = free_slot();
  if (!read_block(slot, offset)) {
    // Stay at the end of what was read, so the place is still right.
    if (slot != current_) return false;
    slot->offset = offset;
    buffer_pos_ = 0;
    return false;
  }
  current_ = slot;
  buffer_pos_ = 0;
  return true;
}

bool program_reader::read_line(char* line) {
  reader_bytes in{*this};
  if (!read_program_text_line(in, line)) return false;
  line_number++;
  return true;
}

void program_reader::rewind() {
  if (source_ == nullptr) return;
  drop_blocks(0);  // only a changed source is rewound: nothing kept can be trusted
  at_end_ = !source_->can_reposition();
  line_number = 0;
}

line_mark program_reader::mark() const {
  return line_mark{line_number, current_->offset + static_cast<int64_t>(buffer_pos_)};
}

void program_reader::go_to_offset(int64_t offset) {
  at_end_ = false;
  for (int i = 0; i < CACHED_BLOCKS; i++) {
    block& b = blocks_[i];
    if (b.offset >= 0 && offset >= b.offset && offset <= b.offset + static_cast<int64_t>(b.used)) {
      current_ = &b;
      buffer_pos_ = static_cast<size_t>(offset - b.offset);
      return;
    }
  }
  int64_t start = offset - offset % static_cast<int64_t>(BLOCK_BYTES);
  block* slot = free_slot();
  if (!source_->can_reposition() || !read_block(slot, start) ||
      offset > slot->offset + static_cast<int64_t>(slot->used)) {
    at_end_ = true;  // a source that cannot be repositioned reads as ended
    return;
  }
  current_ = slot;
  buffer_pos_ = static_cast<size_t>(offset - start);
}

bool program_reader::seek(line_mark place) {
  if (source_ == nullptr || !source_->is_unchanged()) return false;
  go_to_offset(place.offset);
  line_number = place.line;
  return true;
}
