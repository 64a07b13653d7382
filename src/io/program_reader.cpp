// src/io/program_reader.cpp: buffered reading of the program, with byte offsets kept so a
// jump can go straight back to a line read before.
//
// The bytes read are kept in blocks by their index in the source. A source that cannot be
// repositioned (a pipe, a FIFO, a terminal) keeps every block, since nothing read from it
// can be read again. A file keeps up to MAX_KEPT_BLOCKS: a lesson of up to 8 MiB stays whole,
// so a jump among any number of places in it reads nothing; in a longer one a block picked at
// random is let go for the next, so no order of jumps can make every jump read (as it would
// if the oldest were let go). Blocks are let go with a digest of their bytes, so that when the
// file is seen to change, the bytes read can be compared with the file's without keeping them.
#include "io/program_reader.h"

#include <bit>
#include <cstring>

#include "base/line_rules.h"

namespace pilot {

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;
// Blocks of a file kept at once: 8 MiB. The million-line run stays well under 16 MiB.
constexpr size_t MAX_KEPT_BLOCKS = 128;
static_assert(MAX_KEPT_BLOCKS >= 3, "the block being read and the frontier are never let go");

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

// A digest of a block's bytes, to tell later whether the file still holds them.
uint64_t digest_of(const unsigned char* p, size_t length) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ length;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 29;
  }
  for (; i < length; i++) {
    h = (h ^ p[i]) * 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace

struct program_reader::block {
  size_t used = 0;  // bytes valid in data
  unsigned char data[BLOCK_BYTES];
};

// The reader's bytes, as the line rules take them, one at a time: for the lines that the
// fast path of read_line leaves (those that cross a block, are long, or hold a NUL or a
// Ctrl-Z). Every byte handed out counts as looked at.
struct reader_bytes {
  program_reader& r;
  int peek() {
    if (r.pos_ == r.current_->used && !r.advance()) return -1;
    int64_t at =
        r.current_index_ * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(r.pos_);
    if (at >= r.examined_end_) {
      r.examined_end_ = at + 1;
      r.end_examined_ = false;
    }
    return r.current_->data[r.pos_];
  }
  void skip() { r.pos_++; }
};

program_reader::program_reader() = default;

program_reader::~program_reader() = default;

void program_reader::attach(byte_source* source) {
  source_ = source;
  repositionable_ = source == nullptr || source->can_reposition();
  forget_all();
  trusted_ = true;
  furthest_ = line_mark{};
  examined_end_ = 0;
  end_examined_ = false;
  current_ = nullptr;
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  at_top_ = true;
  line_number = 0;
}

// Lets every block go, keeping one's memory for the next read.
void program_reader::forget_all() {
  generation_++;
  for (std::unique_ptr<block>& b : blocks_) {
    if (b != nullptr && spare_ == nullptr) spare_ = std::move(b);
  }
  blocks_.clear();
  kept_.clear();
  digests_.clear();
  frontier_ = -1;
}

// A kept block for `index`, its bytes not yet read: the one already there, the spare, a
// new one, or, for a file that keeps as many as it may, one picked at random among those
// that are neither being read nor the frontier, let go with its digest.
program_reader::block* program_reader::make_room(int64_t index) {
  size_t at = static_cast<size_t>(index);
  if (at >= blocks_.size()) blocks_.resize(at + 1);
  if (blocks_[at] != nullptr) return blocks_[at].get();
  std::unique_ptr<block> taken;
  if (repositionable_ && kept_.size() >= MAX_KEPT_BLOCKS) {
    for (;;) {
      victim_seed_ ^= victim_seed_ << 13;
      victim_seed_ ^= victim_seed_ >> 7;
      victim_seed_ ^= victim_seed_ << 17;
      size_t pick = static_cast<size_t>(victim_seed_ % kept_.size());
      int64_t victim = kept_[pick];
      if (victim == current_index_ || victim == frontier_) continue;
      size_t v = static_cast<size_t>(victim);
      generation_++;   // its lines are read again from the source
      if (trusted_) {  // only a trusted reader compares the bytes it read again
        if (v >= digests_.size()) digests_.resize(v + 1);
        digests_[v] = digest_of(blocks_[v]->data, blocks_[v]->used);
      }
      taken = std::move(blocks_[v]);
      kept_[pick] = kept_.back();
      kept_.pop_back();
      break;
    }
  } else if (spare_ != nullptr) {
    taken = std::move(spare_);
  } else {
    taken.reset(new block);
  }
  kept_.reserve(kept_.size() + 1);  // may throw before anything has moved
  taken->used = 0;
  blocks_[at] = std::move(taken);
  kept_.push_back(index);
  return blocks_[at].get();
}

// Reads more of block `index` behind its bytes; false when the source gave nothing.
bool program_reader::extend(block* b, int64_t index) {
  if (source_ == nullptr || b->used == BLOCK_BYTES) return false;
  int64_t offset = index * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(b->used);
  size_t got = source_->read_at(offset, b->data + b->used, BLOCK_BYTES - b->used);
  b->used += got;
  return got > 0;
}

// Block `index`: the one kept, or read from the source (always, when `fresh`).
program_reader::block* program_reader::load(int64_t index, bool fresh) {
  size_t at = static_cast<size_t>(index);
  if (!fresh && at < blocks_.size() && blocks_[at] != nullptr) return blocks_[at].get();
  block* b = make_room(index);
  b->used = 0;
  if (index > frontier_) frontier_ = index;
  extend(b, index);
  return b;
}

// Makes a byte available at pos_ when the block being read has none left: reads on in a
// block the source filled only partly, else moves to the next block. False at the end.
bool program_reader::advance() {
  if (at_end_) return false;
  if (current_->used < BLOCK_BYTES) {
    if (extend(current_, current_index_)) return true;
  } else {
    // A program that may have changed is read afresh, as without the blocks kept.
    block* next = load(current_index_ + 1, !trusted_);
    current_ = next;
    current_index_++;
    pos_ = 0;
    if (next->used > 0 || extend(next, current_index_)) return true;
  }
  at_end_ = true;
  int64_t here = current_index_ * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(pos_);
  if (here >= examined_end_) {
    examined_end_ = here;
    end_examined_ = true;
  }
  return false;
}

// The first read after attach or a rewind: starts at the first byte and passes over a
// byte-order mark. The mark's bytes are read one by one only while they match, so a
// terminal is not kept waiting for bytes the first line does not need. False when the source
// has nothing at all.
bool program_reader::start_of_program() {
  at_top_ = false;
  current_ = load(0, false);
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  size_t matched = 0;
  while (matched < BYTE_ORDER_MARK_BYTES) {
    if (current_->used <= matched && !extend(current_, 0)) break;
    if (current_->data[matched] != BYTE_ORDER_MARK[matched]) break;
    matched++;
  }
  size_t looked_at =
      matched < BYTE_ORDER_MARK_BYTES && matched < current_->used ? matched + 1 : matched;
  if (static_cast<int64_t>(looked_at) > examined_end_)
    examined_end_ = static_cast<int64_t>(looked_at);
  if (matched == BYTE_ORDER_MARK_BYTES) pos_ = BYTE_ORDER_MARK_BYTES;
  return true;
}

bool program_reader::read_line(char* line) {
  if (at_top_) start_of_program();
  // Most lines lie whole in the block being read, without a NUL or a Ctrl-Z: they are found
  // and copied at once. Every other line is read by the line rules a byte at a time.
  const unsigned char* p = current_->data + pos_;
  size_t avail = current_->used - pos_;
  size_t window = avail < MAX_LINE_BYTES + 1 ? avail : MAX_LINE_BYTES + 1;
  size_t stop = copy_to_stop_byte(line, p, window);
  if (stop < window && p[stop] == '\n') {
    size_t text = stop;
    size_t chars = stop + 1;  // the line feed counts
    if (text > 0 && p[text - 1] == '\r') {
      text--;  // a carriage return and a line feed are one line feed
      chars--;
    }
    if (chars <= static_cast<size_t>(MAX_LINE_CHARS)) {
      line[text] = '\0';
      line_length_ = text;
      int64_t start =
          current_index_ * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(pos_);
      pos_ += stop + 1;
      line_number++;
      last_span_ = line_span{start, start + static_cast<int64_t>(stop + 1), true,
                             line_number <= furthest_.line};
      if (line_number > furthest_.line) note_furthest();
      return true;
    }
  }
  return read_line_slowly(line);
}

bool program_reader::read_line_slowly(char* line) {
  int64_t start = next_offset();
  reader_bytes in{*this};
  if (!read_program_text_line(in, line)) return false;
  line_length_ = std::strlen(line);
  line_number++;
  last_span_ = line_span{start, mark().offset, false, line_number <= furthest_.line};
  if (line_number > furthest_.line) note_furthest();
  return true;
}

int64_t program_reader::next_offset() const {
  if (at_top_) return -1;
  return current_index_ * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(pos_);
}

bool program_reader::pass_line(int64_t start, int64_t end) {
  if (at_top_ || !trusted_) return false;
  int64_t base = current_index_ * static_cast<int64_t>(BLOCK_BYTES);
  if (base + static_cast<int64_t>(pos_) != start ||
      end - base > static_cast<int64_t>(current_->used)) {
    return false;
  }
  pos_ = static_cast<size_t>(end - base);
  line_number++;
  last_span_ = line_span{start, end, true, line_number <= furthest_.line};
  if (line_number > furthest_.line) note_furthest();
  return true;
}

// A line read for the first time: the furthest place, and the bytes looked at, grow.
void program_reader::note_furthest() {
  furthest_ = mark();
  if (furthest_.offset > examined_end_) {
    examined_end_ = furthest_.offset;
    end_examined_ = false;
  }
}

void program_reader::rewind() {
  if (source_ == nullptr) return;
  // Nothing read from a source that cannot be repositioned can be read again: it is all kept.
  if (repositionable_) forget_all();
  current_ = nullptr;
  current_index_ = 0;
  pos_ = 0;
  at_end_ = false;
  at_top_ = true;
  line_number = 0;
}

line_mark program_reader::mark() const {
  return line_mark{line_number,
                   current_index_ * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(pos_)};
}

// Goes to a byte offset read before; false (and at the end) when the source no longer has it.
bool program_reader::go_to_offset(int64_t offset) {
  int64_t index = offset / static_cast<int64_t>(BLOCK_BYTES);
  size_t within = static_cast<size_t>(offset % static_cast<int64_t>(BLOCK_BYTES));
  // The end of a kept block is as good as the start of the next.
  if (within == 0 && index > 0 && static_cast<size_t>(index - 1) < blocks_.size() &&
      blocks_[static_cast<size_t>(index - 1)] != nullptr) {
    index--;
    within = BLOCK_BYTES;
  }
  block* b = load(index, false);
  current_ = b;
  current_index_ = index;
  at_top_ = false;
  at_end_ = false;
  if (within > b->used) {
    pos_ = b->used;
    at_end_ = true;
    return false;
  }
  pos_ = within;
  return true;
}

// After the file was seen to change: true when every byte looked at so far is still the
// file's (and it still ends there, when its end was met), so that the places remembered name
// the same lines. What was read behind those bytes is forgotten, so it is read anew.
bool program_reader::bytes_read_still_there() {
  generation_++;  // what was read behind the bytes compared is forgotten
  if (!source_->adopt_current_state()) return false;
  int64_t end = examined_end_;
  std::unique_ptr<unsigned char[]> scratch(new unsigned char[BLOCK_BYTES]);
  const int64_t size = static_cast<int64_t>(BLOCK_BYTES);
  for (int64_t index = 0; index * size < end; index++) {
    int64_t left = end - index * size;
    size_t length = left < size ? static_cast<size_t>(left) : BLOCK_BYTES;
    if (source_->read_at(index * size, scratch.get(), length) != length) return false;
    size_t at = static_cast<size_t>(index);
    const block* kept = at < blocks_.size() ? blocks_[at].get() : nullptr;
    if (kept != nullptr) {
      if (kept->used < length || std::memcmp(kept->data, scratch.get(), length) != 0) return false;
    } else if (at >= digests_.size() || digests_[at] != digest_of(scratch.get(), length)) {
      return false;  // a block let go is whole, and its digest covers it all
    }
  }
  if (end_examined_ && source_->read_at(end, scratch.get(), 1) != 0) return false;
  for (size_t at = static_cast<size_t>(end / size); at < blocks_.size(); at++) {
    if (blocks_[at] == nullptr) continue;
    int64_t keep = end - static_cast<int64_t>(at) * size;
    if (keep < 0) keep = 0;
    if (static_cast<int64_t>(blocks_[at]->used) > keep)
      blocks_[at]->used = static_cast<size_t>(keep);
  }
  at_end_ = false;
  return true;
}

bool program_reader::seek(line_mark place) {
  if (source_ == nullptr || !trusted_) return false;
  // The bytes of a source that cannot be repositioned are all kept and cannot change.
  if (repositionable_ && !source_->is_unchanged() && !bytes_read_still_there()) {
    trusted_ = false;
    generation_++;
    return false;
  }
  go_to_offset(place.offset);
  line_number = place.line;
  return true;
}

bool program_reader::skip_to_furthest() {
  if (furthest_.line <= line_number) return false;
  return seek(furthest_);
}

}  // namespace pilot
