// src/io/block_store.cpp: blocks of the program kept by index, let go at random beyond a bound,
// and compared with the file when it changes.
//
// A file keeps up to MAX_KEPT_BLOCKS: a lesson of up to 8 MiB stays whole, so a jump among any
// number of places in it reads nothing; in a longer one a block picked at random is let go for
// the next, so no order of jumps can make every jump read (as it would if the oldest were let
// go).
#include "io/block_store.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace pilot {

namespace {

// Blocks of a file kept at once: 8 MiB. The million-line run stays well under 16 MiB.
constexpr size_t MAX_KEPT_BLOCKS = 128;
static_assert(MAX_KEPT_BLOCKS >= 3, "the block being read and the frontier are never let go");

// A digest of a block's bytes, to tell later whether the file still holds them.
uint64_t digest_of(const unsigned char* p, size_t length) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(p), length));
}

}  // namespace

block_store::block_store() = default;

block_store::~block_store() = default;

void block_store::attach(byte_source* source) {
  source_ = source;
  repositionable_ = source == nullptr || source->can_reposition();
  forget_all();
  trusted_ = true;
  examined_end_ = 0;
  end_examined_ = false;
}

// Lets every block go, keeping one's memory for the next read.
void block_store::forget_all() {
  generation_++;
  for (std::unique_ptr<block>& b : blocks_) {
    if (b != nullptr && spare_ == nullptr) spare_ = std::move(b);
  }
  blocks_.clear();
  kept_.clear();
  digests_.clear();
  frontier_ = -1;
  reading_ = 0;
}

// A kept block for `index`, its bytes not yet read: the one already there, the spare, a
// new one, or, for a file that keeps as many as it may, one picked at random among those
// that are neither being read nor the frontier, let go with its digest.
block_store::block* block_store::make_room(int64_t index) {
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
      if (victim == reading_ || victim == frontier_) continue;
      size_t v = static_cast<size_t>(victim);
      generation_++;   // its lines are read again from the source
      if (trusted_) {  // only a trusted store compares the bytes it read again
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

bool block_store::extend(block* b, int64_t index) {
  if (source_ == nullptr || b->used == BLOCK_BYTES) return false;
  int64_t offset = index * static_cast<int64_t>(BLOCK_BYTES) + static_cast<int64_t>(b->used);
  size_t got = source_->read_at(offset, b->data + b->used, BLOCK_BYTES - b->used);
  b->used += got;
  return got > 0;
}

// Block `index` read from the source now (load has found none kept it may use).
block_store::block* block_store::read_block(int64_t index) {
  block* b = make_room(index);
  b->used = 0;
  if (index > frontier_) frontier_ = index;
  extend(b, index);
  reading_ = index;
  return b;
}

// After the file was seen to change: true when every byte looked at so far is still the
// file's (and it still ends there, when its end was met), so that the places remembered name
// the same lines. What was read behind those bytes is forgotten, so it is read anew.
bool block_store::bytes_read_still_there() {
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
  return true;
}

// The file has been seen to change: whether the bytes read are still there; if not, the
// store is trusted no more.
bool block_store::bytes_read_unchanged() {
  if (bytes_read_still_there()) return true;
  trusted_ = false;
  generation_++;
  return false;
}

}  // namespace pilot
