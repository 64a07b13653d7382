// src/run/plan_key.h: the key a shared plan is found by in the line cache (run/line_cache): the
// bytes of a line that its plan may be shared by, hashed, and compared a word at a time
// (sys/same_bytes.h). Two keys of one hash and one length are the same plan only when
// same_bytes says so.
#ifndef PILOT_RUN_PLAN_KEY_H
#define PILOT_RUN_PLAN_KEY_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sys/same_bytes.h"

namespace pilot {

// A hash of a plan's key, eight bytes a step.
inline uint64_t hash_key(std::string_view key) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
  size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, key.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  if (i < key.size() && key.size() >= 8) {
    std::memcpy(&tail, key.data() + key.size() - 8, 8);  // the last eight, some again
  } else {
    for (size_t shift = 0; i < key.size(); i++, shift += 8) {
      tail |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << shift;
    }
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 33;  // every bit of the key reaches the low bits too
  h *= 0xFF51AFD7ED558CCDULL;
  return h ^ (h >> 33);
}

// Whether the plan kept for `kept_key`, hashed `kept_hash`, is the plan of `key`, hashed
// `hash`: the hashes first, as they are at hand, then the keys' bytes, since two keys of one
// hash and one length may still differ.
inline bool same_key(uint64_t kept_hash, std::string_view kept_key, uint64_t hash,
                     std::string_view key) {
  return kept_hash == hash && kept_key.size() == key.size() &&
         same_bytes(kept_key.data(), key.data(), key.size());
}

}  // namespace pilot

#endif  // PILOT_RUN_PLAN_KEY_H
