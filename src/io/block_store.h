// src/io/block_store.h: the bytes of the program read so far, kept in blocks by their index,
// and whether they are still the source's.
//
// A source that cannot be repositioned (a pipe, a FIFO, a terminal) keeps every block, since
// nothing read from it can be read again. A file keeps up to a bound; beyond it a block picked
// at random is let go, with a digest of its bytes. When the file is seen to change, the bytes
// looked at so far are compared with the file's (kept blocks directly, blocks let go by their
// digests): the same bytes, and the places remembered in them still hold; other bytes, and
// the store is no longer trusted, for good.
//
// The generation changes whenever bytes kept may no longer be the bytes read at their offsets
// (the blocks forgotten, one let go, a change of the file looked into) and when the store
// stops being trusted: while it stays the same, a line read at an offset is the same text.
#ifndef PILOT_IO_BLOCK_STORE_H
#define PILOT_IO_BLOCK_STORE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_source.h"

namespace pilot {

class block_store {
 public:
  static constexpr size_t BLOCK_BYTES = 1 << 16;

  struct block {
    size_t used = 0;  // bytes valid in data
    unsigned char data[BLOCK_BYTES];
  };

  block_store();
  ~block_store();
  block_store(const block_store&) = delete;
  block_store& operator=(const block_store&) = delete;

  // Reads `source` from now on: everything kept is forgotten, and the store is trusted.
  void attach(byte_source* source);
  byte_source* source() const { return source_; }
  // False for a source read straight on, whose blocks are all kept.
  bool repositionable() const { return repositionable_; }

  // Lets every block go (a rewind of a file: it is read again from the top).
  void forget_all();

  // Block `index`: the one kept, or read from the source now (always, once the store is not
  // trusted: a program that may have changed is read afresh). The block loaded last is the
  // one being read: it is never let go, nor is the highest index read. Keeping the blocks of
  // a source that cannot be repositioned may throw std::bad_alloc.
  block* load(int64_t index) {
    if (trusted_ && is_kept(index)) {  // the usual case, a jump within what was read
      reading_ = index;
      return blocks_[static_cast<size_t>(index)].get();
    }
    return read_block(index);
  }
  // Whether block `index` is kept.
  bool is_kept(int64_t index) const {
    return index >= 0 && static_cast<size_t>(index) < blocks_.size() &&
           blocks_[static_cast<size_t>(index)] != nullptr;
  }
  // Reads more of block `index` behind its bytes; false when the source gave nothing.
  bool extend(block* b, int64_t index);

  // The line rules have looked at every byte before `end`; `at_end`: and met the end of the
  // source right there. Only these bytes are compared when the file changes.
  void note_examined(int64_t end, bool at_end = false) {
    if (end > examined_end_ || (at_end && end == examined_end_)) {
      examined_end_ = end;
      end_examined_ = at_end;
    }
  }

  // Whether places remembered in the bytes read still name the same lines: false once the
  // source has changed other than in the bytes looked at (and from then on, always false).
  // May look at the file, and compare the bytes read with it; the line rules have looked at
  // every byte before `examined_end` too, beside those noted (the reader tells it here rather
  // than at every line).
  bool still_trusted(int64_t examined_end = 0) {
    if (source_ == nullptr || !trusted_) return false;
    // The bytes of a source that cannot be repositioned are all kept and cannot change.
    if (!repositionable_ || source_->is_unchanged()) return true;
    note_examined(examined_end);
    return bytes_read_unchanged();
  }
  bool trusted() const { return trusted_; }
  uint64_t generation() const { return generation_; }

 private:
  block* read_block(int64_t index);
  block* make_room(int64_t index);
  bool bytes_read_unchanged();
  bool bytes_read_still_there();

  byte_source* source_ = nullptr;
  bool repositionable_ = true;
  // Blocks by index (offset / block size); null where none is kept. The blocks read are
  // always a prefix of the source, its last one the frontier.
  std::vector<std::unique_ptr<block>> blocks_;
  std::vector<int64_t> kept_;                     // indexes of the blocks kept, for replacement
  std::vector<uint64_t> digests_;                 // digest of each block let go, by index
  std::unique_ptr<block> spare_;                  // a block's memory let go, for the next one read
  int64_t frontier_ = -1;                         // the highest index read, never let go
  int64_t reading_ = 0;                           // the block loaded last, never let go
  uint64_t victim_seed_ = 0x2545F4914F6CDD1DULL;  // picks the block to let go

  bool trusted_ = true;
  uint64_t generation_ = 0;
  int64_t examined_end_ = 0;   // bytes looked at by the line rules: a prefix
  bool end_examined_ = false;  // the source's end was met right at examined_end_
};

}  // namespace pilot

#endif  // PILOT_IO_BLOCK_STORE_H
