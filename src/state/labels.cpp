// src/state/labels.cpp: labels in order of registration, with an index by name.
#include "state/labels.h"

#include <sys/random.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <new>

#include "base/output.h"
#include "sys/same_bytes.h"

namespace pilot {

namespace {

constexpr size_t FIRST_SLOTS = 1024;  // a power of two: 8 KiB

static_assert(sizeof(label_entry) % 8 == 0 && alignof(label_entry) <= 8, "entries are units");
constexpr uint64_t HASH_PRIME = (uint64_t{1} << 61) - 1;  // a Mersenne prime
constexpr size_t CHUNK_BYTES = 7;                         // a chunk is below the prime

__extension__ typedef unsigned __int128 wide_product;

// a * b modulo the prime, for a and b below it.
uint64_t multiply_mod(uint64_t a, uint64_t b) {
  wide_product product = static_cast<wide_product>(a) * b;
  uint64_t folded =
      (static_cast<uint64_t>(product) & HASH_PRIME) + static_cast<uint64_t>(product >> 61);
  return folded >= HASH_PRIME ? folded - HASH_PRIME : folded;
}

// A key from the system's random source; should that fail, from the clock and an address,
// which still differ from run to run.
uint64_t random_key(const void* salt) {
  uint64_t key = 0;
  if (getentropy(&key, sizeof key) != 0) {
    key = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
          reinterpret_cast<uintptr_t>(salt);
    key *= 0x9E3779B97F4A7C15ULL;
  }
  key %= HASH_PRIME;
  return key < 2 ? key + 2 : key;  // 0 and 1 would hash by sums alone
}

// Where a hash's probe begins: its bits mixed first, as the hash is linear in a name's bytes
// and names that differ in a digit or two would otherwise crowd the same stretch of slots.
size_t first_slot(uint32_t tag, size_t mask) {
  return static_cast<size_t>((uint64_t{tag} * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

// Whether an entry is of that name: the lengths first, then the bytes.
bool is_name(const label_entry& e, std::string_view name) {
  return e.length == name.size() &&
         same_bytes(reinterpret_cast<const char*>(&e + 1), name.data(), name.size());
}

// A name and its terminator copied into an entry's room, which has whole units for them: a
// word at a time while a word is left of the name, the last one overlapping the one before.
void copy_name(char* to, std::string_view name) {
  size_t n = name.size();
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, name.data() + i, 8);
    std::memcpy(to + n - 8, name.data() + n - 8, 8);
  } else {
    for (size_t i = 0; i < n; i++) to[i] = name[i];
  }
  to[n] = '\0';
}

}  // namespace

size_t keyed_name_hash::operator()(std::string_view name) const {
  uint64_t h = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name.data());
  size_t left = name.size();
  bool first_chunk = true;  // 0 times the key, and the first chunk: the first chunk alone
  while (left > 0) {
    size_t take = left < CHUNK_BYTES ? left : CHUNK_BYTES;
    uint64_t chunk = 0;
    if (std::endian::native == std::endian::little && take == CHUNK_BYTES) {
      std::memcpy(&chunk, p, CHUNK_BYTES);  // the bytes in order, the eighth left 0
    } else if (std::endian::native == std::endian::little && take >= 4) {
      // The last chunk, of 4 to 6 bytes: its first four and its last three (some of them
      // again). The length, the polynomial's last coefficient, tells how many it has, so
      // names of one length still give different chunks.
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + take - 4, 4);
      chunk = first | static_cast<uint64_t>(last >> 8) << 32;
    } else {
      for (size_t i = 0; i < take; i++) chunk |= static_cast<uint64_t>(p[i]) << (8 * i);
    }
    if (first_chunk) {
      h = chunk;  // below the prime
      first_chunk = false;
    } else {
      h = multiply_mod(h, key) + chunk;  // below twice the prime
      h = h >= HASH_PRIME ? h - HASH_PRIME : h;
    }
    p += take;
    left -= take;
  }
  h = multiply_mod(h, key) + name.size();  // a length is far below the prime
  h = h >= HASH_PRIME ? h - HASH_PRIME : h;
  return static_cast<size_t>(h ^ (h >> 32));
}

label_table::label_table() : index_(FIRST_SLOTS), hash_{random_key(this)} {}

const label_entry& label_table::entry(uint32_t position) const {
  size_t unit = position - 1;
  return *reinterpret_cast<const label_entry*>(blocks_[unit / BLOCK_UNITS]->units +
                                               unit % BLOCK_UNITS);
}

label_table::slot& label_table::slot_for(std::string_view name, size_t hash) const {
  size_t mask = index_.size() - 1;
  uint32_t tag = static_cast<uint32_t>(hash);
  size_t at = first_slot(tag, mask);
  while (index_[at].position != 0 &&
         (index_[at].tag != tag || !is_name(entry(index_[at].position), name))) {
    at = (at + 1) & mask;
  }
  return index_[at];
}

void label_table::grow() {
  // Eight times as long while short, so that a lesson of thousands of labels is not laid out
  // again a dozen times; twice beyond.
  std::vector<slot> old((index_.size() < 8192 ? 8 : 2) * index_.size());
  old.swap(index_);
  size_t mask = index_.size() - 1;
  for (const slot& s : old) {
    if (s.position == 0) continue;
    size_t at = first_slot(s.tag, mask);
    while (index_[at].position != 0) at = (at + 1) & mask;
    index_[at] = s;
  }
}

const label_entry* label_table::find(std::string_view name) const {
  const slot& known = slot_for(name, hash_(name));
  if (known.position == 0) return nullptr;
  last_found_ = &entry(known.position);
  return last_found_;
}

const label_entry* label_table::find(const char* name) const {
  if (last_found_ != nullptr) {
    std::string_view known = last_found_->name();
    size_t i = 0;
    while (i < known.size() && name[i] == known[i]) i++;
    if (i == known.size() && name[i] == '\0') return last_found_;
  }
  return find(std::string_view(name));
}

bool label_table::add(std::string_view name, line_mark place) {
  size_t hash = hash_(name);
  slot& known = slot_for(name, hash);
  if (known.position != 0) {
    cursor = &entry(known.position);
    return false;
  }
  // The entry, and its name with a terminator, in whole units, from a multiple of 32 bytes.
  static_assert(sizeof(label_entry) + MAX_LINE_CHARS + 8 + 32 <= 8 * BLOCK_UNITS, "it fits");
  block_used_ = (block_used_ + 3) & ~size_t{3};
  size_t units = (sizeof(label_entry) + name.size() + 1 + 7) / 8;
  if (blocks_.empty() || block_used_ + units > BLOCK_UNITS) {
    blocks_.emplace_back(new block);
    block_used_ = 0;
  }
  uint64_t* room = blocks_.back()->units + block_used_;
  char* kept_name = reinterpret_cast<char*>(room) + sizeof(label_entry);
  copy_name(kept_name, name);
  label_entry* added = new (room) label_entry{place, static_cast<uint32_t>(name.size())};
  uint32_t position = static_cast<uint32_t>((blocks_.size() - 1) * BLOCK_UNITS + block_used_ + 1);
  block_used_ += units;
  order_.push_back(position);
  known = slot{static_cast<uint32_t>(hash), position};
  cursor = added;
  if (10 * order_.size() > 7 * index_.size()) grow();
  return true;
}

void label_table::dump(output& out) const {
  for (uint32_t position : order_) {
    const label_entry& shown = entry(position);
    out.padded(shown.name().data(), LABEL_DUMP_CHARS);  // the name has a terminator behind it
    out.text(" at line ");
    out.number(shown.place.line);
    out.chr('\n');
  }
}

}  // namespace pilot
