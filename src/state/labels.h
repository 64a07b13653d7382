// src/state/labels.h: the table of the labels met so far.
//
// A label line is a line whose first character other than blanks and tabs is "*"; the whole
// line is its name. A label becomes known only when execution or a search for a label first
// reads its line (src/flow/labels.h registers it).
#ifndef PILOT_STATE_LABELS_H
#define PILOT_STATE_LABELS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "io/program_reader.h"

namespace pilot {

class output;

// An entry is followed by its name, the whole label line however long, and a terminator: a
// short label's entry and name lie in 32 bytes, which one look-up reads.
struct label_entry {
  line_mark place;      // the label line, and where the line after it begins
  uint32_t length = 0;  // of the name

  std::string_view name() const { return {reinterpret_cast<const char*>(this + 1), length}; }
};

// A hash of names under a key drawn at random for each table: a polynomial in the key over
// the prime 2^61 - 1, whose coefficients are the name's bytes seven at a time and its
// length. Two different names of up to n coefficients give the same value for at most n
// keys, so names cannot be made to collide without knowing the key, which nothing shows.
struct keyed_name_hash {
  uint64_t key;
  size_t operator()(std::string_view name) const;
};

class label_table {
 public:
  label_table();

  // The label of that name, or null. A name held as text (a jump's) is tried first against
  // the label found last.
  const label_entry* find(std::string_view name) const;
  const label_entry* find(const char* name) const;

  // Registers a new name at `place` and makes it the cursor. A name already known is not
  // added: the cursor goes to its entry, and the result is false.
  bool add(std::string_view name, line_mark place);

  // Prints "<name cut or padded to 20> at line <n>" for every label, in order of registration.
  void dump(output& out) const;

  const label_entry* cursor = nullptr;  // the entry add stopped on last
  line_no last_label_line = 0;          // the line of the last label line offered and accepted

 private:
  struct slot {
    uint32_t tag = 0;       // the low bits of the name's hash, compared before the name
    uint32_t position = 0;  // the entry's place among the blocks, in units of 8 bytes, + 1
  };
  const label_entry& entry(uint32_t position) const;
  slot& slot_for(std::string_view name, size_t hash) const;
  void grow();

  // Each entry with its name right behind it (a look-up that compares the name mostly reads
  // one stretch of memory), in blocks that never move, so a label found stays where it is,
  // and nothing of an entry needs undoing at the end.
  static constexpr size_t BLOCK_UNITS = 8192;  // 64 KiB of entries and names kept together
  struct alignas(64) block {                   // on a cache line, as entries are 32 bytes apart
    uint64_t units[BLOCK_UNITS];
  };
  std::vector<std::unique_ptr<block>> blocks_;
  size_t block_used_ = 0;        // units of the last block taken
  std::vector<uint32_t> order_;  // the entries' positions, in order of registration
  // By hash, open addressing, at most 7/10 full: a look-up reads one slot, mostly, and the
  // entry it names. A power of two long.
  mutable std::vector<slot> index_;
  keyed_name_hash hash_;
  // The label found last: a loop jumps to one label again and again, and a name held as
  // text is matched with it without being measured or hashed.
  mutable const label_entry* last_found_ = nullptr;
};

}  // namespace pilot

#endif  // PILOT_STATE_LABELS_H
