// src/sys/digest.h: a digest of bytes, to tell later whether a source still holds them.
//
// Not a cryptographic hash: it tells an edited lesson from the one read before, not a lesson
// made to look the same. Eight bytes at a time, so that it costs little beside reading them.
#ifndef PILOT_SYS_DIGEST_H
#define PILOT_SYS_DIGEST_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pilot {

constexpr uint64_t DIGEST_START = 0x9E3779B97F4A7C15ULL;

// The digest `h` continued over `length` bytes at `p`.
inline uint64_t add_to_digest(uint64_t h, const unsigned char* p, size_t length) {
  h ^= length;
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

}  // namespace pilot

#endif  // PILOT_SYS_DIGEST_H
