// src/io/program_reader.cpp: lines of the program read from the blocks of the store, with byte
// offsets kept so a jump can go straight back to a line read before.
#include "io/program_reader.h"

#include <bit>
#include <cstring>

#include "base/line_rules.h"

namespace pilot {

namespace {

constexpr size_t BLOCK_BYTES = block_store::BLOCK_BYTES;

// The most bytes a line takes up to its line feed: MAX_LINE_CHARS characters, the last of
// them a line feed that may come as a carriage return and a line feed.
constexpr size_t MAX_LINE_BYTES = MAX_LINE_CHARS + 1;
static_assert(MAX_LINE_BYTES % 8 == 0, "a line's room is whole words");

bool is_stop_byte(unsigned char c) { return c == '\n' || c == '\0' || c == CTRL_Z; }

// Copies the first bytes of `p` into `line` up to the first line feed, NUL or Ctrl-Z among
// the first `window` bytes, and returns its index, or `window` when there is none (`line`
// then holds some of the bytes: the caller reads the line again). Eight bytes at a time, each
// word copied as it is looked at: a byte below 0x1B marks the high bit of its place, exactly
// for the lowest such byte (a borrow only ever marks places above a true one); only then is
// the byte looked at. `line` has room for MAX_LINE_BYTES, and no word is written beyond.
size_t copy_to_stop_byte(char* line, const unsigned char* p, size_t window) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    constexpr uint64_t BELOW = ONES * (CTRL_Z + 1);
    size_t words_end = window < MAX_LINE_BYTES ? window : MAX_LINE_BYTES;
    while (i + 8 <= words_end) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      std::memcpy(line + i, &w, 8);
      uint64_t low = (w - BELOW) & ~w & HIGHS;
      if (low == 0) {
        i += 8;
        continue;
      }
      size_t at = i + static_cast<size_t>(std::countr_zero(low)) / 8;
      if (is_stop_byte(p[at])) return at;
      i = at + 1;  // a tab or a carriage return
    }
  }
  for (; i < window; i++) {
    if (is_stop_byte(p[i])) return i;
    if (i < MAX_LINE_BYTES) line[i] = static_cast<char>(p[i]);
  }
  return window;
}

}  // namespace

// The reader's bytes, as the line rules take them, one at a time: for the lines that the
// fast path of read_line leaves (those that cross a block, are long, or hold a NUL or a
// Ctrl-Z). Every byte handed out counts as looked at.
struct reader_bytes {
  program_reader& r;
  int peek() {
    if (r.pos_ == r.current_->used && !r.advance()) return -1;
    r.store_.note_examined(r.offset_here() + 1);
    return r.current_->data[r.pos_];
  }
  void skip() { r.pos_++; }
};

void program_reader::attach(byte_source* source) {
  store_.attach(source);
  furthest_ = line_mark{};
  current_ = nullptr;
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  at_top_ = true;
  line_number = 0;
  note_generation();
}

// Makes a byte available at pos_ when the block being read has none left: reads on in a
// block the source filled only partly, else moves to the next block. False at the end.
bool program_reader::advance() {
  if (at_end_) return false;
  if (current_->used < BLOCK_BYTES) {
    if (store_.extend(current_, current_index_)) return true;
  } else {
    block* next = store_.load(current_index_ + 1);
    current_ = next;
    current_index_++;
    pos_ = 0;
    if (next->used > 0 || store_.extend(next, current_index_)) return true;
  }
  at_end_ = true;
  store_.note_examined(offset_here(), true);
  return false;
}

// The first read after attach or a rewind: starts at the first byte and passes over a
// byte-order mark. The mark's bytes are read one by one only while they match, so a
// terminal is not kept waiting for bytes the first line does not need.
void program_reader::start_of_program() {
  at_top_ = false;
  current_ = store_.load(0);
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  size_t matched = 0;
  while (matched < BYTE_ORDER_MARK_BYTES) {
    if (current_->used <= matched && !store_.extend(current_, 0)) break;
    if (current_->data[matched] != BYTE_ORDER_MARK[matched]) break;
    matched++;
  }
  size_t looked_at =
      matched < BYTE_ORDER_MARK_BYTES && matched < current_->used ? matched + 1 : matched;
  store_.note_examined(static_cast<int64_t>(looked_at));
  if (matched == BYTE_ORDER_MARK_BYTES) pos_ = BYTE_ORDER_MARK_BYTES;
  note_generation();
}

const line_span& program_reader::read_line_in_window(char* line) {
  if (at_top_) start_of_program();
  // Fewer bytes than the longest line may be left in the block: the line may end in them,
  // and is read from them as read_line reads it, eight bytes a step.
  const unsigned char* p = current_->data + pos_;
  size_t avail = current_->used - pos_;
  size_t window = avail < MAX_LINE_BYTES + 1 ? avail : MAX_LINE_BYTES + 1;
  size_t stop = copy_to_stop_byte(line, p, window);
  if (stop < window && p[stop] == '\n') {
    if (const line_span* span = ended_at(line, p, stop)) return *span;
  }
  return read_line_slowly(line);
}

const line_span& program_reader::read_line_slowly(char* line) {
  int64_t start = offset_here();
  reader_bytes in{*this};
  if (!read_program_text_line(in, line)) {
    last_ = line_span{};
    note_generation();
    return last_;
  }
  counted(start, std::strlen(line), false);
  note_generation();  // the line may have taken a block, and let another go
  return last_;
}

void program_reader::rewind() {
  if (source() == nullptr) return;
  // Nothing read from a source that cannot be repositioned can be read again: it is all kept.
  if (store_.repositionable()) store_.forget_all();
  current_ = nullptr;
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  at_top_ = true;
  line_number = 0;
  note_generation();
}

// Goes to a byte offset read before; at the end when the source no longer has it.
void program_reader::go_to_offset(int64_t offset) {
  int64_t index = offset / static_cast<int64_t>(BLOCK_BYTES);
  size_t within = static_cast<size_t>(offset % static_cast<int64_t>(BLOCK_BYTES));
  // The end of a kept block is as good as the start of the next.
  if (within == 0 && index > 0 && store_.is_kept(index - 1)) {
    index--;
    within = BLOCK_BYTES;
  }
  block* b = store_.load(index);
  current_ = b;
  current_index_ = index;
  at_top_ = false;
  at_end_ = false;
  if (within > b->used) {
    pos_ = b->used;
    at_end_ = true;
    return;
  }
  pos_ = within;
  // The line there is read next, unless the caller's cache has it: asked for now, its bytes
  // come while the jump ends.
  __builtin_prefetch(b->data + within);
}

bool program_reader::seek(line_mark place) {
  // The lines read so far are bytes the line rules have looked at, which a change of the file
  // is held against.
  bool trusted = store_.still_trusted(furthest_.offset);
  if (trusted) {
    go_to_offset(place.offset);
    line_number = place.line;
  }
  note_generation();
  return trusted;
}

bool program_reader::skip_to_furthest() {
  if (furthest_.line <= line_number) return false;
  return seek(furthest_);
}

}  // namespace pilot
