// src/state/labels.cpp: labels in order of registration, with an index by name.
#include "state/labels.h"

#include <sys/random.h>

#include <chrono>

#include "base/output.h"

namespace pilot {

namespace {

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

}  // namespace

size_t keyed_name_hash::operator()(std::string_view name) const {
  uint64_t h = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name.data());
  size_t left = name.size();
  while (left > 0) {
    size_t take = left < CHUNK_BYTES ? left : CHUNK_BYTES;
    uint64_t chunk = 0;
    for (size_t i = 0; i < take; i++) chunk |= static_cast<uint64_t>(p[i]) << (8 * i);
    h = multiply_mod(h, key) + chunk;  // below twice the prime
    h = h >= HASH_PRIME ? h - HASH_PRIME : h;
    p += take;
    left -= take;
  }
  h = multiply_mod(h, key) + name.size() % HASH_PRIME;
  h = h >= HASH_PRIME ? h - HASH_PRIME : h;
  return static_cast<size_t>(h ^ (h >> 32));
}

label_table::label_table() : index_(0, keyed_name_hash{random_key(this)}) {}

const label_entry* label_table::find(std::string_view name) const {
  auto known = index_.find(name);
  if (known == index_.end()) return nullptr;
  last_found_ = known->second;
  return last_found_;
}

const label_entry* label_table::find(const char* name) const {
  if (last_found_ != nullptr) {
    const std::string& known = last_found_->name;
    size_t i = 0;
    while (i < known.size() && name[i] == known[i]) i++;
    if (i == known.size() && name[i] == '\0') return last_found_;
  }
  return find(std::string_view(name));
}

bool label_table::add(std::string_view name, line_mark place) {
  auto known = index_.find(name);
  if (known != index_.end()) {
    cursor = known->second;
    return false;
  }
  entries_.push_back(label_entry{std::string(name), place});
  cursor = &entries_.back();
  index_.emplace(cursor->name, cursor);
  return true;
}

void label_table::dump(output& out) const {
  for (const label_entry& entry : entries_) {
    out.padded(entry.name.c_str(), LABEL_DUMP_CHARS);
    out.text(" at line ");
    out.number(entry.place.line);
    out.chr('\n');
  }
}

}  // namespace pilot
